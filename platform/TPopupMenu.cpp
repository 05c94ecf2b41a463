/*
 * A pop-up menu shows its root item's drop-down at a screen point, and a context-menu request
 * shows it there.
 */
#include "TPopupMenu.h"

#include "Application.h"
#include "TMenuItem.h"

#include <QContextMenuEvent>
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

void ShowPopupMenu(TPopupMenu *menu, QContextMenuEvent *event)
{
    if (!menu) {
        // An ignored request goes on to the parent widget.
        event->ignore();
        return;
    }
    const QPoint at = event->globalPos();
    Guarded([menu, at] { menu->Popup(at.x(), at.y()); });
}
