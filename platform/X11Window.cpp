/*
 * Each function first takes Qt's xcb connection, which is null unless Qt runs on the xcb platform,
 * and then does nothing or returns false. The rest are direct X requests, most of them waiting for
 * their replies. Atoms are interned by name; KeepAbove and FrameExtents intern theirs once per
 * process in function statics. Every reply xcb hands back is freed with free.
 */
#include "X11Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace X11Window {

namespace {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // Passing 0 for only_if_exists makes the server create the atom if it is missing; a failed
    // reply gives XCB_ATOM_NONE.
    auto *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

} // namespace

void SetTransientFor(QWidget *window, QWidget *owner)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // winId gives each widget a native window if it has none yet.
    const auto ownerId = xcb_window_t(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
}

void KeepAbove(QWidget *window)
{
    xcb_connection_t *c = connection();
    // Without a created native window there is nothing to mark, and winId below would create one.
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = xcb_window_t(window->winId());
    static const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    static const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
    if (netWmState == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return;
    bool has = false;
    if (auto *r = xcb_get_property_reply(c, xcb_get_property(c, 0, id, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(r));
        // The value length is in bytes; divided by 4 it counts the 32-bit atoms, at most the 64
        // asked for.
        for (int i = 0; r->format == 32 && i < xcb_get_property_value_length(r) / 4; ++i)
            has = has || atoms[i] == above;
        std::free(r);
    }
    if (has)
        return;
    // The request of the EWMH: add (1) the state, from an application (source 1).
    xcb_client_message_event_t e = {};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = id;
    e.type = netWmState;
    e.data.data32[0] = 1;
    e.data.data32[1] = above;
    e.data.data32[3] = 1;
    // The message goes to the first screen's root with both substructure masks, where the window
    // manager listens for such requests.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&e));
    xcb_flush(c);
}

bool HasPointer(const QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || !window->isVisible())
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // pointer->child is the root's direct child under the pointer, a top-level window or its
    // frame.
    auto *pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!pointer)
        return false;
    const xcb_window_t under = pointer->child;
    std::free(pointer);
    if (under == XCB_NONE)
        return false;
    // The window's ancestor just below the root: the frame a reparenting window manager made.
    xcb_window_t top = xcb_window_t(window->winId());
    // Each step is one round trip. For a framed window the walk goes from the client to the frame,
    // so top ends as the frame.
    for (;;) {
        auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        top = parent;
    }
    if (top == under)
        return true;
    // A window manager's borders for resizing may reach beyond the frame (KWin's do): an
    // input-only window of its own around the frame, a few pixels wider. The pointer there is
    // on the window's border, as a person sees it. An input-only window that reaches much
    // further (a window manager's own over the whole screen, for a while) is no border.
    auto *attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, under), nullptr);
    const bool inputOnly = attributes && attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    std::free(attributes);
    if (!inputOnly)
        return false;
    auto *frame = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
    auto *border = xcb_get_geometry_reply(c, xcb_get_geometry(c, under), nullptr);
    // Example: a frame at x 100, width 400, inside an input-only window at x 96, width 408, is 4
    // pixels in on each side and counts. An input-only window at x 0, width 1920, reaches 100
    // pixels to the left of that frame and does not.
    constexpr int BorderReach = 32;
    const bool around = frame && border && border->x <= frame->x && border->y <= frame->y
                        && border->x + border->width >= frame->x + frame->width
                        && border->y + border->height >= frame->y + frame->height
                        && frame->x - border->x <= BorderReach && frame->y - border->y <= BorderReach
                        && (border->x + border->width) - (frame->x + frame->width) <= BorderReach
                        && (border->y + border->height) - (frame->y + frame->height) <= BorderReach;
    std::free(frame);
    std::free(border);
    return around;
}

bool CoveredAt(const QWidget *window, const QPoint &global)
{
    if (!connection())
        return false;
    const QWidget *own = window->window();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        const Qt::WindowType type = other->windowType();
        // Only windows whose frame, as Qt places it, holds the point are asked about, so a window
        // Qt still places elsewhere is not counted.
        if (other == own || type == Qt::Popup || type == Qt::ToolTip || !other->isVisible() || other->isMinimized()
            || !other->frameGeometry().contains(global))
            continue;
        const QWindow *handle = other->windowHandle();
        // The first window that is not exposed yet, or has the pointer over it, gives true, so the
        // order of topLevelWidgets does not change the result.
        if ((handle && !handle->isExposed()) || HasPointer(other))
            return true;
    }
    return false;
}

bool FrameExtents(const QWidget *window, QMargins *extents)
{
    xcb_connection_t *c = connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    static const xcb_atom_t property = atom(c, "_NET_FRAME_EXTENTS");
    auto *r = xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(window->winId()), property, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool found = r && r->format == 32 && xcb_get_property_value_length(r) == 16;
    // _NET_FRAME_EXTENTS holds left, right, top, bottom, while QMargins takes left, top, right,
    // bottom: extents 4, 4, 24, 4 become QMargins(4, 24, 4, 4).
    if (found) {
        const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
        *extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(r);
    return found;
}

}
