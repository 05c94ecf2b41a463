// A pop-up menu: a list of items shown at a point of the screen, the menu a control names as
// its PopupMenu and shows on a right click.
#pragma once

#include "TMenu.h"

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
