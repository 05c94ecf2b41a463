/*
 * Puts the root item's top-level actions on a QMenuBar and takes them off any bar they were on
 * before.
 */
#include "TMainMenu.h"

#include "TMenuItem.h"

#include <QAction>
#include <QMenuBar>

TMainMenu::TMainMenu(Component *owner)
    : TMenu(owner)
{
}

TMainMenu::~TMainMenu() = default;

void TMainMenu::attach(QMenuBar *bar)
{
    TMenuItem *root = items();
    // Attaching to the same bar again adds nothing twice.
    if (root->m_bar == bar)
        return;
    if (root->m_bar)
        for (int i = 0; i < count(); ++i)
            root->m_bar->removeAction(item(i)->action());
    root->m_bar = bar;
    for (int i = 0; i < count(); ++i)
        bar->addAction(item(i)->action());
}
