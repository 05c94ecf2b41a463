/*
 * Each container handler first asks isOwnMouseEvent whether the event belongs to the container. It
 * then updates the held buttons and the click state, and raises the events inside Guarded, the
 * wrapper that Application::guarded uses to show escaping exceptions.
 */
#include "ContainerMouseEvents.h"

#include "Application.h"

#include <QMouseEvent>
#include <QWidget>

bool ContainerMouseEvents::isOwnMouseEvent(QMouseEvent *event) const
{
    // A child can claim the event only while none of the container's own buttons are held;
    // ignoring the event lets Qt pass it on to the parent.
    if (m_ownButtons == Qt::NoButton && m_container->childAt(event->position().toPoint())) {
        event->ignore();
        return false;
    }
    return true;
}

void ContainerMouseEvents::containerMousePress(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    m_ownButtons |= event->button();
    // A right press while the left button is held clears the click, so the later left release
    // clicks nothing.
    m_clicking = event->button() == Qt::LeftButton;
    Guarded([this, event] { raiseMouseEvent(event); });
}

void ContainerMouseEvents::containerMouseDoubleClick(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    m_ownButtons |= event->button();
    // The release that ends a double click clicks nothing.
    m_clicking = false;
    Guarded([this, event] {
        if (event->button() == Qt::LeftButton)
            if (const NotifyEvent handler = m_onDblClick)
                handler(m_container);
        raiseMouseEvent(event);
    });
}

void ContainerMouseEvents::containerMouseMove(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    Guarded([this, event] { raiseMouseEvent(event); });
}

void ContainerMouseEvents::containerMouseRelease(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    // The release still counts as the container's, because isOwnMouseEvent ran before this
    // button's bit was cleared.
    m_ownButtons &= ~event->button();
    const bool clicked =
        event->button() == Qt::LeftButton && m_clicking && m_container->rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_clicking = false;
    Guarded([this, event, clicked] {
        if (clicked)
            if (const NotifyEvent handler = m_onClick)
                handler(m_container);
        raiseMouseEvent(event);
    });
}
