/*
 * Keeps the menu's items under one root TMenuItem, which it owns and deletes; count, item and
 * child insertion all pass to that root.
 */
#include "TMenu.h"

#include "TMenuItem.h"

TMenu::TMenu(Component *owner)
    : QObject(nullptr)
    , Component(this)
    , m_items(new TMenuItem(nullptr))
{
    setOwner(owner);
}

TMenu::~TMenu()
{
    delete m_items;
}

int TMenu::count() const { return m_items->count(); }
TMenuItem *TMenu::item(int index) const { return m_items->item(index); }

bool TMenu::insertChildComponent(Component *child)
{
    return m_items->insertChildComponent(child);
}
