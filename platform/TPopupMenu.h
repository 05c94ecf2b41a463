// A pop-up menu: a list of items shown at a point of the screen, the menu a control names as
// its PopupMenu and shows on a right click.
#pragma once

#include "TMenu.h"

class QContextMenuEvent;

class TPopupMenu : public TMenu
{
    Q_OBJECT
public:
    explicit TPopupMenu(Component *owner = nullptr);
    ~TPopupMenu() override;

    // Shows the items with the menu's top-left corner at the screen point (x, y) and returns
    // at once; nothing shows while the menu has no items.
    void Popup(int x, int y);
};

// What a control that names menu as its PopupMenu does with a request for its context menu (a
// right click, the menu key): shows the menu at the request's screen point; without a menu the
// request is ignored, so that it goes on to the control's parent.
void ShowPopupMenu(TPopupMenu *menu, QContextMenuEvent *event);
