// Tells the program's forms when an X11 window manager changes the frame around them. The
// window manager announces a frame through the _NET_FRAME_EXTENTS property, often after the
// window is mapped and positioned, and Qt then sends the window no event; a form that sized or
// placed itself with a guessed frame needs to hear it to apply its rules again.
// Installed once, by the first form made, on the xcb platform; elsewhere it does nothing. It
// knows windows only by their X11 id: whoever installs it says what a changed frame means.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

#include <functional>

class FrameExtentsWatcher : public QAbstractNativeEventFilter
{
public:
    // Called with the X11 id of a window whose frame the window manager changed, from the
    // native event filter: before Qt itself handles the event and reads the new extents.
    using FrameChanged = std::function<void(quintptr window)>;

    // Installs the watcher on the running application when it draws through xcb, to call
    // frameChanged. Later calls change nothing, whatever they pass.
    static void installOnce(FrameChanged frameChanged);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    FrameExtentsWatcher() = default;

    quint32 m_frameExtents = 0; // the atom _NET_FRAME_EXTENTS
    FrameChanged m_frameChanged;
};
