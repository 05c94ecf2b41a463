/*
 * Installs a native event filter once per process, and only on xcb. It looks up the
 * _NET_FRAME_EXTENTS atom and turns each PropertyNotify for that atom into frameChanged, carrying
 * the X11 window id.
 */
#include "FrameExtentsWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

FrameExtentsWatcher *FrameExtentsWatcher::installOnce()
{
    static bool installed = false;
    // installed is set only once a connection exists, so a call before the application is up
    // leaves a later call free to install.
    if (installed || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    installed = true;
    xcb_connection_t *connection = x11->connection();
    static const char name[] = "_NET_FRAME_EXTENTS";
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return nullptr;
    auto *watcher = new FrameExtentsWatcher; // lives as long as the process, like the filter list
    watcher->m_frameExtents = reply->atom;
    std::free(reply);
    qApp->installNativeEventFilter(watcher);
    return watcher;
}

bool FrameExtentsWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit of response_type marks an event sent by another client; masking it lets such
    // notifications count too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
    if (property->atom != m_frameExtents)
        return false;
    Q_EMIT frameChanged(property->window);
    // The filter only observes, so returning false lets Qt handle the event as usual.
    return false;
}
