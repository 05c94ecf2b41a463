/*
 * Turns a Qt mouse event into the control's published mouse events. ShiftStateOf builds the shift
 * state from the modifier keys, the buttons held and the double-click type. raiseMouseEvent then
 * picks the move, down or up handler and calls it with that state and the position in the control.
 */
#include "MouseEvents.h"

#include <QMouseEvent>
#include <QWidget>

#include <utility>

Vcl::TShiftState ShiftStateOf(const QMouseEvent *event)
{
    static const std::pair<Qt::KeyboardModifier, Vcl::TShiftStateKind> keys[] = {
        {Qt::ShiftModifier, Vcl::ssShift}, {Qt::AltModifier, Vcl::ssAlt}, {Qt::ControlModifier, Vcl::ssCtrl}};
    static const std::pair<Qt::MouseButton, Vcl::TShiftStateKind> buttons[] = {
        {Qt::LeftButton, Vcl::ssLeft}, {Qt::RightButton, Vcl::ssRight}, {Qt::MiddleButton, Vcl::ssMiddle}};
    Vcl::TShiftState shift;
    for (const auto &[key, kind] : keys)
        shift.setFlag(kind, event->modifiers().testFlag(key));
    for (const auto &[button, kind] : buttons)
        shift.setFlag(kind, event->buttons().testFlag(button));
    // Only the double-click press carries ssDouble; the release after it is a MouseButtonRelease,
    // so its OnMouseUp comes without ssDouble.
    shift.setFlag(Vcl::ssDouble, event->type() == QEvent::MouseButtonDblClick);
    return shift;
}

void MouseEvents::setOnMouseMove(MouseMoveEvent handler)
{
    m_onMouseMove = std::move(handler);
    // Tracking makes Qt deliver moves with no button held; without it, moves arrive only while a
    // button is down.
    if (m_onMouseMove)
        m_control->setMouseTracking(true);
}

void MouseEvents::raiseMouseEvent(const QMouseEvent *event) const
{
    const QPoint at = event->position().toPoint();
    const Vcl::TShiftState shift = ShiftStateOf(event);
    if (event->type() == QEvent::MouseMove) {
        // A copy, so that a handler may reassign the event.
        if (const MouseMoveEvent handler = m_onMouseMove)
            handler(m_control, shift, at.x(), at.y());
        return;
    }
    Vcl::TMouseButton button;
    switch (event->button()) {
    case Qt::LeftButton: button = Vcl::mbLeft; break;
    case Qt::RightButton: button = Vcl::mbRight; break;
    case Qt::MiddleButton: button = Vcl::mbMiddle; break;
    default: return;
    }
    // A double-click press is not a release, so it raises OnMouseDown like a plain press.
    const MouseEvent handler = event->type() == QEvent::MouseButtonRelease ? m_onMouseUp : m_onMouseDown;
    if (handler)
        handler(m_control, button, shift, at.x(), at.y());
}
