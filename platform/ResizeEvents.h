// The resize events a control publishes (OnCanResize, OnConstrainedResize, OnResize): their
// types, and a mixin that holds a control's handlers. SetBounds asks a control with this mixin
// before it takes a new size, so that OnCanResize may change or refuse the size and
// OnConstrainedResize may change the limits it is then brought within; the control raises
// OnResize from its resize event. The description reader binds these types from the start.
#pragma once

#include "Events.h"

#include <QMetaType>
#include <functional>

class QObject;
class QWidget;

// (sender, the new width and height, which the handler may change, and whether to take the new
// size at all, true on entry).
using CanResizeEvent = std::function<void(QObject *sender, int &newWidth, int &newHeight, bool &resize)>;
// (sender, the limits the new size is brought within, 0 for none; the handler may change them).
using ConstrainedResizeEvent =
    std::function<void(QObject *sender, int &minWidth, int &minHeight, int &maxWidth, int &maxHeight)>;

Q_DECLARE_METATYPE(CanResizeEvent)
Q_DECLARE_METATYPE(ConstrainedResizeEvent)

class ResizeEvents
{
public:
    explicit ResizeEvents(QWidget *control) : m_control(control) {}
    virtual ~ResizeEvents() = default;

    // Default: unassigned.
    CanResizeEvent onCanResize() const { return m_onCanResize; }
    void setOnCanResize(CanResizeEvent handler) { m_onCanResize = std::move(handler); }
    ConstrainedResizeEvent onConstrainedResize() const { return m_onConstrainedResize; }
    void setOnConstrainedResize(ConstrainedResizeEvent handler) { m_onConstrainedResize = std::move(handler); }
    // Raised after the control's size changed (sender: the control). Default: unassigned.
    NotifyEvent onResize() const { return m_onResize; }
    void setOnResize(NotifyEvent handler) { m_onResize = std::move(handler); }

    // Asked by SetBounds before the control takes the size width x height: raises
    // OnCanResize, then OnConstrainedResize with the control's constraints, and brings the
    // size within the limits it returns. False: the handler refused, and the control keeps
    // its bounds.
    bool CheckNewSize(int &width, int &height) const;

protected:
    // For the control's resize event.
    void raiseResize() const;

private:
    QWidget *m_control;
    CanResizeEvent m_onCanResize;
    ConstrainedResizeEvent m_onConstrainedResize;
    NotifyEvent m_onResize;
};
