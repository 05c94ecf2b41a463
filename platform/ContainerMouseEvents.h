// The mouse events of a control that holds other controls (a panel, the board image): the
// mouse events, OnClick and OnDblClick of the container itself. Qt hands a container the mouse
// events its controls leave unhandled (a label's, for instance); those belong to the control
// under the pointer and go on to the container's parent. Once a button went down over the
// container itself, the events up to its release are the container's wherever the pointer is.
// A container inherits it, declares the Q_PROPERTYs naming the accessors and passes its four
// mouse handlers on to the ones below.
#pragma once

#include "Events.h"
#include "MouseEvents.h"

class QMouseEvent;
class QWidget;

class ContainerMouseEvents : public MouseEvents
{
public:
    explicit ContainerMouseEvents(QWidget *container) : MouseEvents(container), m_container(container) {}

    // OnClick: the left button was pressed and released over the container itself, before the
    // release's OnMouseUp. OnDblClick: the second press of a double click there, before its
    // OnMouseDown; its release clicks nothing. Sender: the container. Default: unassigned.
    NotifyEvent onClick() const { return m_onClick; }
    void setOnClick(NotifyEvent handler) { m_onClick = std::move(handler); }
    NotifyEvent onDblClick() const { return m_onDblClick; }
    void setOnDblClick(NotifyEvent handler) { m_onDblClick = std::move(handler); }

protected:
    // For the container's mousePressEvent, mouseDoubleClickEvent, mouseMoveEvent and
    // mouseReleaseEvent: raise what the event means for the container itself, or ignore the
    // event when it is one of its controls'.
    void containerMousePress(QMouseEvent *event);
    void containerMouseDoubleClick(QMouseEvent *event);
    void containerMouseMove(QMouseEvent *event);
    void containerMouseRelease(QMouseEvent *event);

private:
    bool isOwnMouseEvent(QMouseEvent *event) const;

    QWidget *m_container;
    NotifyEvent m_onClick;
    NotifyEvent m_onDblClick;
    Qt::MouseButtons m_ownButtons; // the buttons that went down over the container itself
    bool m_clicking = false;       // the left button went down there, not as a double click
};
