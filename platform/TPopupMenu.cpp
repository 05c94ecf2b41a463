#include "TPopupMenu.h"

#include "TMenuItem.h"

#include <QMenu>

TPopupMenu::TPopupMenu(Component *owner)
    : TMenu(owner)
{
    items()->ensureMenu(); // the items are shown in the root's own menu
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y)
{
    if (count() > 0)
        items()->subMenu()->popup(QPoint(x, y));
}
