// What assistive technology learns of a window (TForm), through QAccessible: a window without
// an owner (the main window) is a frame, a window that another component owns (the windows
// built at run time for the main window or for a circle) a dialog; each is named by its caption.
// Every TForm gets this interface; the first one made installs the factory.
#pragma once

#include <QAccessibleWidget>

class TForm;

class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(TForm *form);

    // Makes QAccessible hand out this interface for every TForm. Runs once.
    static void install();

    // Window (a frame) or Dialog, as above, read at each call: the owner may be set later.
    QAccessible::Role role() const override;
    // Name: an accessible name set on the form, else its caption. Other texts as for any widget.
    QString text(QAccessible::Text t) const override;

private:
    TForm *form() const;
};
