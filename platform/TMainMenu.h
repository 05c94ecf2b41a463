// A form's main menu: a list of top-level items shown in the form's menu bar.
#pragma once

#include "TMenu.h"

class QMenuBar;

class TMainMenu : public TMenu
{
    Q_OBJECT
public:
    explicit TMainMenu(Component *owner = nullptr);
    ~TMainMenu() override;

    // Shows the items in bar; done by the form that names this menu.
    void attach(QMenuBar *bar);
};
