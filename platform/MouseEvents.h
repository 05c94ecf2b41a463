// The mouse events a control publishes (OnMouseDown, OnMouseMove, OnMouseUp): their types, and
// a mixin that holds a control's three handlers and raises the one that fits a Qt mouse event
// with the button, the shift state and the position in the control. A control inherits it,
// declares the Q_PROPERTYs naming the accessors below and passes its mouse events to
// raiseMouseEvent. The description reader binds both types from the start.
#pragma once

#include "Types.h"

#include <QMetaType>
#include <functional>

class QMouseEvent;
class QObject;
class QWidget;

// (sender, the button pressed or released, the shift state, x, y in the control).
using MouseEvent = std::function<void(QObject *sender, Vcl::TMouseButton button, Vcl::TShiftState shift, int x, int y)>;
// (sender, the shift state, x, y in the control).
using MouseMoveEvent = std::function<void(QObject *sender, Vcl::TShiftState shift, int x, int y)>;

Q_DECLARE_METATYPE(MouseEvent)
Q_DECLARE_METATYPE(MouseMoveEvent)

// The shift state of a Qt mouse event: the modifier keys, the buttons down after it, and
// ssDouble for the press of a double click.
Vcl::TShiftState ShiftStateOf(const QMouseEvent *event);

class MouseEvents
{
public:
    explicit MouseEvents(QWidget *control) : m_control(control) {}

    // Raised when a button goes down (the second press of a double click with ssDouble), when
    // the pointer moves over the control (whether or not a button is down), and when a button
    // comes up. Default: unassigned.
    MouseEvent onMouseDown() const { return m_onMouseDown; }
    void setOnMouseDown(MouseEvent handler) { m_onMouseDown = std::move(handler); }
    MouseMoveEvent onMouseMove() const { return m_onMouseMove; }
    // Also makes the control hear the pointer moving with no button down.
    void setOnMouseMove(MouseMoveEvent handler);
    MouseEvent onMouseUp() const { return m_onMouseUp; }
    void setOnMouseUp(MouseEvent handler) { m_onMouseUp = std::move(handler); }

protected:
    // Raises the event that fits a press, double click, move or release (with the control as
    // sender); a button other than left, right and middle raises nothing.
    void raiseMouseEvent(const QMouseEvent *event) const;

private:
    QWidget *m_control;
    MouseEvent m_onMouseDown;
    MouseMoveEvent m_onMouseMove;
    MouseEvent m_onMouseUp;
};
