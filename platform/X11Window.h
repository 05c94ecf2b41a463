// What the program asks of an X11 window manager directly, where Qt gives no way to ask it.
// On other platforms these do nothing.
#pragma once

class QMargins;
class QPoint;
class QWidget;

namespace X11Window {

// Marks the top-level window as belonging to owner's window (WM_TRANSIENT_FOR), so that the
// window manager keeps it with its owner: no taskbar entry of its own, minimised with it. Qt
// writes the property itself only for dialogs and tool windows. Both must have native windows.
void SetTransientFor(QWidget *window, QWidget *owner);

// Makes sure the window manager keeps the mapped top-level window above others
// (_NET_WM_STATE_ABOVE), asking it again when the state lacks it. A window manager that drops a
// window's state as it is withdrawn (openbox) can take the stay-on-top state from a window
// hidden and shown again at once, before it has seen the hiding.
void KeepAbove(QWidget *window);

// Whether the X server has the pointer over the top-level window's frame (its outer box, on top
// at that point), or over the window manager's border for resizing around it (an input-only
// window enclosing the frame, at most 32 pixels beyond it). Right at once after the window
// manager has placed or framed the window, when Qt's idea of where the frame lies may still be
// the one before. False on other platforms.
bool HasPointer(const QWidget *window);

// Whether another top-level window of the program stands over window at the global point: the
// X server has the pointer over its frame, or it is shown, not minimised, but not mapped yet and
// its frame holds the point (a window manager bringing a group back from the taskbar maps one
// window after the other, and the one mapped first hears the pointer that the next one will
// cover). Minimised windows, menus and tooltips are not counted. False on other platforms.
bool CoveredAt(const QWidget *window, const QPoint &global);

// The frame the window manager says it put around the top-level window (_NET_FRAME_EXTENTS);
// false when it has said none or on other platforms.
bool FrameExtents(const QWidget *window, QMargins *extents);

}
