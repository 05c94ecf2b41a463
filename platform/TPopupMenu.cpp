#include "TPopupMenu.h"

#include "TMenuItem.h"

#include <QMenu>

TPopupMenu::TPopupMenu(Component *owner)
    : QObject(nullptr)
    , Component(this)
    , m_items(new TMenuItem(nullptr))
{
    setOwner(owner);
    m_items->ensureMenu(); // the items are shown in the root's own menu
}

TPopupMenu::~TPopupMenu()
{
    delete m_items;
}

void TPopupMenu::Popup(int x, int y)
{
    if (QMenu *menu = m_items->subMenu(); menu && m_items->count() > 0)
        menu->popup(QPoint(x, y));
}

bool TPopupMenu::insertChildComponent(Component *child)
{
    return m_items->insertChildComponent(child);
}
