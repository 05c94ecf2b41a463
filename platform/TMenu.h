// What the main menu and a pop-up menu share: their items, under one root item, and taking
// the items a description places in them.
#pragma once

#include "Component.h"

#include <QObject>

class TMenuItem;

class TMenu : public QObject, public Component
{
    Q_OBJECT
public:
    ~TMenu() override;

    // The root whose sub-items are the menu's items.
    TMenuItem *items() const { return m_items; }
    int count() const;
    TMenuItem *item(int index) const;

    bool insertChildComponent(Component *child) override;

protected:
    explicit TMenu(Component *owner);

private:
    TMenuItem *m_items;
};
