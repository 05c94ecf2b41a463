// A pop-up menu: a list of items shown at a point of the screen, the menu a control names as
// its PopupMenu and shows on a right click.
#pragma once

#include "Component.h"

#include <QObject>

class TMenuItem;

class TPopupMenu : public QObject, public Component
{
    Q_OBJECT
public:
    explicit TPopupMenu(Component *owner = nullptr);
    ~TPopupMenu() override;

    // The root whose sub-items are the menu's items.
    TMenuItem *items() const { return m_items; }

    // Shows the items with the menu's top-left corner at the screen point (x, y) and returns
    // at once; nothing shows while the menu has no items.
    void Popup(int x, int y);

    bool insertChildComponent(Component *child) override;

private:
    TMenuItem *m_items;
};
