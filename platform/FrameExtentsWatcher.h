// Tells the program's forms when an X11 window manager changes the frame around them. The
// window manager announces a frame through the _NET_FRAME_EXTENTS property, often after the
// window is mapped and positioned, and Qt then sends the window no event; a form that sized or
// placed itself with a guessed frame needs to hear it to apply its rules again.
// Installed once, by the first form made, on the xcb platform; elsewhere it does nothing. It
// knows windows only by their X11 id: whoever connects to it says what a changed frame means.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class FrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Installs the watcher on the running application when it draws through xcb and returns
    // it; null when it was installed before or the platform is not xcb.
    static FrameExtentsWatcher *installOnce();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    // The window manager changed the frame of the X11 window `window`. Emitted from the native
    // event filter: before Qt itself handles the event and reads the new extents.
    void frameChanged(quintptr window);

private:
    FrameExtentsWatcher() = default;

    quint32 m_frameExtents = 0; // the atom _NET_FRAME_EXTENTS
};
