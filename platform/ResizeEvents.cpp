/*
 * CheckNewSize runs a proposed size through OnCanResize and then through the control's
 * constraints, as OnConstrainedResize may adjust them; raiseResize passes the control's resize on
 * to OnResize.
 */
#include "ResizeEvents.h"

#include "SizeConstraints.h"

#include <QWidget>

bool ResizeEvents::CheckNewSize(int &width, int &height) const
{
    int w = width, h = height;
    bool resize = true;
    // Copies, so that a handler may reassign its own event.
    if (const CanResizeEvent handler = m_onCanResize)
        handler(m_control, w, h, resize);
    // On refusal, width and height stay as passed, even if the handler changed w and h.
    if (!resize)
        return false;
    const TSizeConstraints limits = Constraints(m_control);
    int minWidth = limits.minWidth, minHeight = limits.minHeight;
    int maxWidth = limits.maxWidth, maxHeight = limits.maxHeight;
    if (const ConstrainedResizeEvent handler = m_onConstrainedResize)
        handler(m_control, minWidth, minHeight, maxWidth, maxHeight);
    // A limit of 0 or less means none; for example, 50 with min 80 and max 0 gives 80.
    auto within = [](int value, int min, int max) {
        if (min > 0 && value < min)
            return min;
        if (max > 0 && value > max)
            return max;
        return value;
    };
    width = within(w, minWidth, maxWidth);
    height = within(h, minHeight, maxHeight);
    return true;
}

void ResizeEvents::raiseResize() const
{
    if (const NotifyEvent handler = m_onResize)
        handler(m_control);
}
