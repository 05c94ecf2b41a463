// Tells the program's forms when an X11 window manager changes the frame around them. The
// window manager announces a frame through the _NET_FRAME_EXTENTS property, often after the
// window is mapped and positioned, and Qt then sends the window no event; a form that sized or
// placed itself with a guessed frame needs to hear it to apply its rules again.
// Installed once by Application on the xcb platform; elsewhere it does nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

class FrameExtentsWatcher : public QAbstractNativeEventFilter
{
public:
    // Installs the watcher on the running application when it draws through xcb.
    static void installOnce();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    FrameExtentsWatcher() = default;

    quint32 m_frameExtents = 0; // the atom _NET_FRAME_EXTENTS
};
