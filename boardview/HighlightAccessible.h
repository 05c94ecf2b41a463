// What assistive technology (a screen reader) learns of a highlight circle, through QAccessible:
// a button named by the circle's plain title and described by its kind ("settings highlight"),
// focusable by the Tab key, whose press action opens and pins the group's popup as Enter or
// Space on the focused circle does. The circle's class hands over its class and its press when
// its first object is made; every object of that class then gets this interface.
#pragma once

#include <QAccessibleWidget>

class HighlightAccessible : public QAccessibleWidget
{
public:
    // What the press action does to a control of the class.
    using PressFunction = void (*)(QWidget *control);

    HighlightAccessible(QWidget *control, PressFunction press);

    // Makes QAccessible hand out this interface for every widget of circleClass (or derived
    // from it), pressing it with press. Runs once; later calls change nothing.
    static void install(const QMetaObject *circleClass, PressFunction press);

    // The press action first, then those of any widget.
    QStringList actionNames() const override;
    // Press: press, through the guard that shows an escaping error. Nothing on a disabled
    // control.
    void doAction(const QString &actionName) override;

private:
    PressFunction m_press;
};
