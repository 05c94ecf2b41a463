#include "MouseEvents.h"

#include <QMouseEvent>
#include <QWidget>

Vcl::TShiftState ShiftStateOf(const QMouseEvent *event)
{
    Vcl::TShiftState shift;
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ShiftModifier)
        shift |= Vcl::ssShift;
    if (keys & Qt::AltModifier)
        shift |= Vcl::ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= Vcl::ssCtrl;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        shift |= Vcl::ssLeft;
    if (buttons & Qt::RightButton)
        shift |= Vcl::ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= Vcl::ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick)
        shift |= Vcl::ssDouble;
    return shift;
}

void MouseEvents::setOnMouseMove(MouseMoveEvent handler)
{
    m_onMouseMove = std::move(handler);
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
    const MouseEvent handler = event->type() == QEvent::MouseButtonRelease ? m_onMouseUp : m_onMouseDown;
    if (handler)
        handler(m_control, button, shift, at.x(), at.y());
}
