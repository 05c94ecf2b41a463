// What assistive technology learns of a window (TForm), through QAccessible: a window without
// an owner (the main window) is a frame, a window that another component owns (the windows
// built at run time for the main window or for a circle) a dialog; each is named by its caption.
// Every TForm gets this interface: the first form made installs the factory that hands it out.
// It reads the window as a widget and a Component, so it works for any such window.
#pragma once

#include <QAccessibleWidget>

class FormAccessible : public QAccessibleWidget
{
public:
    // form is a top-level widget that is also a Component (its owner decides the role).
    explicit FormAccessible(QWidget *form);

    // Window (a frame) or Dialog, as above, read at each call: the owner may be set later.
    QAccessible::Role role() const override;
    // Name: an accessible name set on the form, else its caption. Other texts as for any widget.
    QString text(QAccessible::Text t) const override;

};
