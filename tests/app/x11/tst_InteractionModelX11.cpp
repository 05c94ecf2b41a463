// The interaction model test against the real program on a real X server under a real window
// manager (openbox, KWin or Mutter; tests/e2e/run_under_wm.py starts Xvfb and the manager).
// The program runs in this process on the xcb platform; the user's pointer and keys go through
// the X server (XTest motion and buttons, xdotool for keys), so the window manager sees and
// decides what it does for a person: activation, frames, placement, minimising, closing.
//
// The reference model is the one of the offscreen test (InteractionModel.h), told that the
// window manager picks the next active window when the active one hides. After every action
// the driver waits until the program and the model agree (or a time passes) and compares:
// - the model with the program's state, as the offscreen test does, where a window counts as
//   shown only when it is visible and not minimised;
// - the model with what the window manager reports over X: which windows are mapped and in
//   which WM_STATE (Normal, Iconic, Withdrawn), which is _NET_ACTIVE_WINDOW, and the outer
//   boxes from _NET_FRAME_EXTENTS: the maximized main window fills the screen, restored it is
//   812x612; a popup keeps the outer box it was first shown with, at least 194x122, wholly on
//   the screen; the instructions window is centred on the main window; every window built in
//   code is transient for the main window and stays on top.
//
// The actions: the pointer to circles, the photo, the main window, into a popup and onto its
// title bar and borders, and on from there; clicks on circles, jumpers and the popup's
// buttons; Settings and Help menu choices from the keyboard; Start; the close request of the
// window manager (its close box) and Alt+F4; minimising a popup or the instructions window
// with the window manager (where it offers that) and restoring the instructions window as a taskbar does; the window
// manager activating a window; moving and shrinking a popup; the main window's maximize
// button (maximize and restore).
//
// Environment as the offscreen test (SETTINGS_MODEL_SEED, SETTINGS_MODEL_STEPS, default 200,
// SETTINGS_MODEL_TRACE) and SETTINGS_MODEL_WM, the window manager's name for the reports.
#include "Application.h"
#include "Control.h"
#include "InteractionModel.h"
#include "Startup.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPCIForm.h"
#include "TPopupForm.h"
#include "TSetupSupporter.h"
#include "TTwoJumper.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>

namespace {

constexpr int PopupMinWidth = 194;
constexpr int PopupMinHeight = 122;
const QSize RestoredMain(812, 612);

// ---- the X server as the window manager leaves it, on a connection of our own

class XServer
{
public:
    XServer()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        for (const char *name : {"WM_STATE", "_NET_ACTIVE_WINDOW", "_NET_FRAME_EXTENTS", "_NET_CLOSE_WINDOW",
                                 "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                                 "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_ABOVE", "WM_TRANSIENT_FOR",
                                 "_NET_MOVERESIZE_WINDOW", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MINIMIZE",
                                 "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                                 "_NET_CLIENT_LIST_STACKING", "_NET_REQUEST_FRAME_EXTENTS"})
            m_atoms[QByteArray(name)] = intern(name);
        const auto *ext = xcb_get_extension_data(m_c, &xcb_test_id);
        m_ok = ext && ext->present;
    }
    ~XServer() { xcb_disconnect(m_c); }
    bool ok() const { return m_ok; }

    // Pointer and buttons through XTest: the server moves the real pointer and sends the
    // crossing and button events to whichever client owns the window there.
    void moveTo(QPoint at)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(at.x()), int16_t(at.y()), 0);
        sync();
    }
    void click()
    {
        press();
        release();
    }
    void press()
    {
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void release()
    {
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    enum class MapState { Withdrawn, Normal, Iconic, Unknown };
    MapState wmState(xcb_window_t w)
    {
        const QList<quint32> v = cardinals(w, "WM_STATE", m_atoms.value("WM_STATE"));
        if (v.isEmpty())
            return MapState::Withdrawn;
        return v[0] == 1 ? MapState::Normal : v[0] == 3 ? MapState::Iconic : v[0] == 0 ? MapState::Withdrawn : MapState::Unknown;
    }
    bool viewable(xcb_window_t w)
    {
        auto *r = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
        const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        free(r);
        return v;
    }
    xcb_window_t active()
    {
        const QList<quint32> v = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return v.isEmpty() ? 0 : v[0];
    }
    // The managed windows from the bottom of the stack to its top.
    QList<quint32> stacking() { return cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW); }
    QList<quint32> netWmState(xcb_window_t w) { return cardinals(w, "_NET_WM_STATE", XCB_ATOM_ATOM); }
    bool hasState(xcb_window_t w, const char *state) { return netWmState(w).contains(m_atoms.value(state)); }
    // Whether the window manager offers the user an action on w (a frame button, a drag).
    bool allows(xcb_window_t w, const char *action)
    {
        return cardinals(w, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM).contains(m_atoms.value(action));
    }
    xcb_window_t transientFor(xcb_window_t w)
    {
        const QList<quint32> v = cardinals(w, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
        return v.isEmpty() ? 0 : v[0];
    }
    // The outer box on the screen: the client area widened by _NET_FRAME_EXTENTS; null while
    // the window manager has not said its extents.
    QRect frame(xcb_window_t w)
    {
        const QList<quint32> e = cardinals(w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        const QRect inner = client(w);
        if (inner.isNull() || e.size() != 4)
            return QRect();
        return inner.marginsAdded(QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])));
    }

    // The top-level window the pointer is in (a frame, or a window manager's own), and where.
    xcb_window_t underPointer(QPoint *at)
    {
        auto *p = xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr);
        xcb_window_t child = 0;
        if (p) {
            child = p->child;
            *at = QPoint(p->root_x, p->root_y);
        }
        free(p);
        return child;
    }
    // The ancestor of w just below the root: its frame.
    xcb_window_t topLevel(xcb_window_t w)
    {
        for (;;) {
            auto *t = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr);
            if (!t)
                return w;
            const xcb_window_t parent = t->parent;
            free(t);
            if (parent == m_root || parent == XCB_NONE)
                return w;
            w = parent;
        }
    }
    // Whether top is the window manager's input-only border window around w's frame.
    bool isBorderOf(xcb_window_t top, xcb_window_t w)
    {
        auto *a = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, top), nullptr);
        const bool inputOnly = a && a->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        free(a);
        if (!inputOnly || !viewable(w))
            return false;
        auto *f = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, topLevel(w)), nullptr);
        auto *b = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, top), nullptr);
        constexpr int Reach = 32; // as the program counts a border; wider is the manager's own
        const bool around = f && b && b->x <= f->x && b->y <= f->y && b->x + b->width >= f->x + f->width
                            && b->y + b->height >= f->y + f->height && f->x - b->x <= Reach && f->y - b->y <= Reach
                            && (b->x + b->width) - (f->x + f->width) <= Reach
                            && (b->y + b->height) - (f->y + f->height) <= Reach;
        free(f);
        free(b);
        return around;
    }

    // The client area on the screen.
    QRect client(xcb_window_t w)
    {
        auto *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        auto *t = xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr);
        QRect r;
        if (g && t)
            r = QRect(t->dst_x, t->dst_y, g->width, g->height);
        free(g);
        free(t);
        return r;
    }
    // Whether the window manager has finished drawing w's frame where it stands: openbox, for
    // one, animates a window's coming back from the taskbar (its frame grows from a title bar
    // over a fifth of a second), and a click meanwhile lands on the desktop behind it, which
    // takes the focus from every window. True for a window not on screen.
    bool frameSettled(xcb_window_t w)
    {
        if (!viewable(w))
            return true;
        const QRect outer = frame(w);
        auto *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, topLevel(w)), nullptr);
        const bool settled = !g || outer.isNull() || (g->width >= outer.width() && g->height >= outer.height());
        free(g);
        return settled;
    }

    // Waits (a second at most) until the window manager has read every request sent before: it
    // answers a request for the frame extents of a window of ours, which it reads after them.
    // A request that changes nothing (activating the active window) shows no other sign of
    // having been read, and Mutter, reading it only after the next click, lets it undo or
    // swallow that click.
    // It is asked twice: what the manager did on reading the requests (focusing a window, say)
    // comes back to it as events queued before the second question, and Mutter, until it has
    // read the focus change, takes a click on the newly focused window for one that focuses it,
    // and the program may never hear the press. A window manager that does not answer (KWin) is
    // not asked again.
    void waitForWindowManager()
    {
        for (int round = 0; round < 2 && m_answersExtents; ++round) {
            const xcb_window_t asking = propertyWindow();
            message(asking, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
            m_answersExtents = waitForProperty(asking, m_atoms.value("_NET_FRAME_EXTENTS"));
            xcb_destroy_window(m_c, asking);
            xcb_flush(m_c);
        }
    }
    // Requests to the window manager, as a pager, a taskbar or the frame's buttons send them.
    // Those that carry a time carry the server's time of sending, as a taskbar sends the time of
    // the click on it: Mutter reads its requests after the pointer's events, and a request with
    // no time, read after a later click, would undo what the click did.
    void requestClose(xcb_window_t w) { message(w, "_NET_CLOSE_WINDOW", {serverTime(), 2, 0, 0, 0}); }
    void requestMinimise(xcb_window_t w) { message(w, "WM_CHANGE_STATE", {3, 0, 0, 0, 0}); }
    void requestActivate(xcb_window_t w) { message(w, "_NET_ACTIVE_WINDOW", {2, serverTime(), 0, 0, 0}); }
    void requestMaximized(xcb_window_t w, bool on)
    {
        message(w, "_NET_WM_STATE", {on ? 1u : 0u, m_atoms.value("_NET_WM_STATE_MAXIMIZED_VERT"),
                                     m_atoms.value("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
    }
    // A drag of the title bar: the outer box's top-left corner to `to` (gravity NorthWest: the
    // corner of the frame), the size kept. Source: a pager, which a window manager obeys.
    void requestMove(xcb_window_t w, QPoint to)
    {
        const quint32 flags = 1u | (1u << 8) | (1u << 9) | (2u << 12);
        message(w, "_NET_MOVERESIZE_WINDOW", {flags, quint32(to.x()), quint32(to.y()), 0, 0});
    }
    // A drag of the lower right corner: the client area asked to be `size`, the place kept.
    void requestResize(xcb_window_t w, QSize size)
    {
        const quint32 flags = 1u | (1u << 10) | (1u << 11) | (2u << 12);
        message(w, "_NET_MOVERESIZE_WINDOW", {flags, 0, 0, quint32(size.width()), quint32(size.height())});
    }

private:
    xcb_atom_t intern(const char *name)
    {
        auto *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    QList<quint32> cardinals(xcb_window_t w, const char *property, xcb_atom_t type)
    {
        QList<quint32> out;
        auto *r = xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, m_atoms.value(property), type, 0, 256), nullptr);
        if (r && r->format == 32) {
            const auto *v = static_cast<const quint32 *>(xcb_get_property_value(r));
            for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
                out << v[i];
        }
        free(r);
        return out;
    }
    // An unmapped window of our own, whose property changes we hear.
    xcb_window_t propertyWindow()
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        return w;
    }
    // Waits (a second at most) for a change of `property` on our window w; other events of our
    // connection are dropped (it asks for none but these).
    bool waitForProperty(xcb_window_t w, xcb_atom_t property, xcb_timestamp_t *time = nullptr)
    {
        return QTest::qWaitFor([&] {
            bool heard = false;
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == w && p->atom == property
                    && p->state == XCB_PROPERTY_NEW_VALUE) {
                    heard = true;
                    if (time)
                        *time = p->time;
                }
                free(e);
            }
            return heard;
        }, 1000);
    }
    // The server's time now: that of a property change on a window of our own (the usual way
    // for a client with no event at hand to learn it).
    xcb_timestamp_t serverTime()
    {
        if (!m_clock)
            m_clock = propertyWindow();
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_c);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        waitForProperty(m_clock, XCB_ATOM_WM_NAME, &time);
        return time;
    }
    void message(xcb_window_t w, const char *type, std::initializer_list<quint32> data)
    {
        xcb_client_message_event_t e = {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_atoms.value(type);
        int i = 0;
        for (quint32 d : data)
            e.data.data32[i++] = d;
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&e));
        sync();
        if (e.type != m_atoms.value("_NET_REQUEST_FRAME_EXTENTS"))
            waitForWindowManager();
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_clock = 0;
    bool m_answersExtents = true;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    bool m_ok = false;
};

// Keys as a person types them, through the X server.
void keys(const QStringList &combos)
{
    QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + combos);
}

struct Setting
{
    const char *name;
    int minimum;
};
int environmentNumber(const Setting &setting, bool *given)
{
    const QByteArray value = qgetenv(setting.name);
    *given = !value.isEmpty();
    bool ok = false;
    const int number = value.toInt(&ok);
    return *given && ok && number >= setting.minimum ? number : 0;
}

// ---- the driver

// How long the walk holds the button down in a click, as a person does.
constexpr int ClickHoldMs = 100;
// How far outside its frame a window manager may still take the pointer for a window.
constexpr int GrabMargin = 32;

// The last place at which the program heard the pointer: Qt compresses the motions it finds
// queued, so a move the program had no time to hear before the next one is, for it, no move.
class MotionListener : public QObject
{
public:
    MotionListener() { qApp->installEventFilter(this); }
    QPoint heard;
    int releases = 0; // button releases the program's windows heard

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWindowType() && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
            heard = static_cast<QSinglePointEvent *>(event)->globalPosition().toPoint();
        if (watched->isWindowType() && event->type() == QEvent::MouseButtonRelease)
            ++releases;
        return false;
    }
};

class Run
{
public:
    Run(XServer *x, quint32 seed, bool trace) : m_x(x), m_seed(seed), m_trace(trace), m_rng(seed)
    {
        m_model.managerPicksNext = true;
    }
    ~Run()
    {
        if (m_form) {
            Application::instance()->setMainForm(nullptr);
            Application::instance()->setOnIdle({});
            delete m_form.data();
        }
    }

    QString start()
    {
        // The pointer rests over nothing of ours before the windows open; where the last walk
        // left it, a circle would light up as the main window appears beneath it.
        const QPoint rest(2, QGuiApplication::primaryScreen()->geometry().height() - 2);
        m_x->moveTo(rest);
        QString error;
        m_form = CreateMainForm(&error);
        if (!m_form)
            return error;
        Application::instance()->setMainForm(m_form);
        m_form->showForm();
        TSetupSupporter *supporter = m_form->SetSup;
        if (!QTest::qWaitFor([&] { return supporter->HelpForm() && supporter->HelpForm()->isVisible(); }, 15000))
            return QStringLiteral("the instructions window did not appear");
        m_help = supporter->HelpForm();
        if (TPCIForm *cards = supporter->PCIForm()) {
            (void)QTest::qWaitFor([&] { return cards->isVisible() && m_x->viewable(cards->winId()); }, 5000);
            m_x->requestClose(cards->winId());
            if (!QTest::qWaitFor([&] { return !cards->isVisible(); }, 5000))
                return QStringLiteral("the cards window did not close at the window manager's request");
        }
        for (int k = 0; k < CircleCount; ++k)
            m_circles[k] = m_form->findChild<TBoardHighlight *>(QLatin1String(CircleNames[k]));
        for (int j = 0; j < 4; ++j)
            m_highJumpers[j] = m_form->findChild<TTwoJumper *>(QLatin1String(HighJumperNames[j]));
        TMainMenu *menu = m_form->menu();
        for (int i = 0; i < menu->count(); ++i)
            if (menu->item(i)->caption() == QLatin1String("&Settings"))
                m_settings = menu->item(i);
        if (!m_settings || m_settings->count() != 2)
            return QStringLiteral("the Settings menu is not as the product has them");
        m_model.fail = [this](const QString &why) { m_failure = why; };
        m_model.onBorder = [this](int group, QPoint at) { return onBorderOf(popupWin(group), at); };
        m_maximized = true;
        // The pointer starts at the main window's lower left corner, over nothing of ours.
        return moveAndCheck(rest, QStringLiteral("start"));
    }

    QString walk(int steps)
    {
        for (m_step = 1; m_step <= steps; ++m_step)
            if (QString failure = randomAction(); !failure.isEmpty())
                return failure;
        return QString();
    }

private:
    TPopupForm *popupOf(int group) const
    {
        for (int k = 0; k < CircleCount; ++k)
            if (groupOf(k) == group && m_circles[k]->popup())
                return m_circles[k]->popup();
        return nullptr;
    }
    bool minimised(const QWidget *w) const { return w->windowState() & Qt::WindowMinimized; }
    bool onScreen(const QWidget *w) const { return w && w->isVisible() && !minimised(w); }

    Win winOf(const QWidget *w) const
    {
        if (!w)
            return Win::None;
        if (w == m_form)
            return Win::Main;
        if (w == m_help)
            return Win::Help;
        for (int g = 0; g < GroupCount; ++g)
            if (w == popupOf(g))
                return popupWin(g);
        return Win::Other;
    }
    Win winOfX(xcb_window_t id) const
    {
        if (!id)
            return Win::None;
        if (m_form && id == m_form->winId())
            return Win::Main;
        if (m_help && id == m_help->winId())
            return Win::Help;
        for (int g = 0; g < GroupCount; ++g)
            if (popupOf(g) && popupOf(g)->testAttribute(Qt::WA_WState_Created) && id == popupOf(g)->winId())
                return popupWin(g);
        return Win::Other;
    }
    QWidget *widgetOf(Win w) const
    {
        switch (w) {
        case Win::Main: return m_form;
        case Win::Help: return m_help;
        case Win::PullPopup: return popupOf(Pull);
        case Win::HighPopup: return popupOf(High);
        default: return nullptr;
        }
    }

    // The program's state as the model describes it; a window is shown when it is on screen.
    State observe(QStringList *broken) const
    {
        State p;
        for (int g = 0; g < GroupCount; ++g) {
            GroupState &gs = p.groups[g];
            bool allLit = true, anyLit = false;
            for (int k = 0; k < CircleCount; ++k) {
                if (groupOf(k) != g)
                    continue;
                if (m_circles[k]->popup())
                    gs.holder = k;
                allLit = allLit && m_circles[k]->lit();
                anyLit = anyLit || m_circles[k]->lit();
            }
            if (allLit != anyLit)
                *broken << QStringLiteral("%1: linked circles differ in Lit").arg(QLatin1String(GroupNames[g]));
            gs.lit = anyLit;
            gs.built = gs.holder >= 0;
            if (TPopupForm *popup = popupOf(g)) {
                gs.pinned = m_circles[gs.holder]->pinned();
                gs.shown = onScreen(popup);
                gs.closeOnLeave = popup->closeOnLeave();
            }
            gs.checked = m_settings->item(g)->checked();
            for (int k = 0; k < CircleCount; ++k)
                if (groupOf(k) == g && m_circles[k]->popupActive() != (gs.shown && QApplication::activeWindow() == popupOf(g)))
                    *broken << QStringLiteral("%1 PopupActive %2 while its popup is %3the active window")
                                   .arg(QLatin1String(CircleNames[k])).arg(m_circles[k]->popupActive())
                                   .arg(QApplication::activeWindow() == popupOf(g) ? QString() : QStringLiteral("not "));
        }
        p.pull = m_form->PullJumper->jumperState();
        p.high = -1;
        int closed = 0;
        for (int j = 0; j < 4; ++j)
            if (m_highJumpers[j]->closed()) {
                ++closed;
                p.high = j;
            }
        if (closed != 1)
            p.high = -1;
        p.pullText = m_form->PullCombo->currentText();
        p.highText = m_form->HighCombo->currentText();
        p.helpShown = onScreen(m_help);
        p.active = winOf(QApplication::activeWindow());
        return p;
    }

    // What the window manager reports, against the model and the designed outer boxes.
    QStringList windowManagerSays()
    {
        QStringList out;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const auto name = [](Win w) { return QLatin1String(winName(w)); };
        for (Win w : {Win::Main, Win::Help, Win::PullPopup, Win::HighPopup}) {
            QWidget *widget = widgetOf(w);
            if (!widget || !widget->testAttribute(Qt::WA_WState_Created))
                continue;
            const xcb_window_t id = widget->winId();
            const bool expected = m_model.shown(w);
            const XServer::MapState state = m_x->wmState(id);
            const bool shown = state == XServer::MapState::Normal && m_x->viewable(id);
            if (shown != expected)
                out << QStringLiteral("%1: the model says %2, the window manager has it %3")
                           .arg(name(w), expected ? QStringLiteral("shown") : QStringLiteral("not shown"),
                                state == XServer::MapState::Iconic ? QStringLiteral("minimised")
                                : shown                            ? QStringLiteral("mapped")
                                                                   : QStringLiteral("withdrawn"));
            if (!shown)
                continue;
            const QRect frame = m_x->frame(id);
            if (frame.isNull()) {
                out << QStringLiteral("%1: no _NET_FRAME_EXTENTS").arg(name(w));
                continue;
            }
            if (w != Win::Main) {
                if (m_x->transientFor(id) != m_form->winId())
                    out << QStringLiteral("%1 is not transient for the main window").arg(name(w));
                if (!m_x->hasState(id, "_NET_WM_STATE_ABOVE"))
                    out << QStringLiteral("%1 does not stay on top (_NET_WM_STATE has %2 atoms)").arg(name(w)).arg(m_x->netWmState(id).size());
            }
            const auto box = [](QRect r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
            // The program maps the pointer by where it thinks its windows are.
            if (const QRect client = m_x->client(id); widget->geometry() != client)
                out << QStringLiteral("%1: the program has its client area at %2, the X server at %3").arg(name(w), box(widget->geometry()), box(client));
            if (w == Win::Main) {
                if (m_maximized && frame != screen)
                    out << QStringLiteral("the maximized main window's outer box is %1, not the screen").arg(box(frame));
                if (!m_maximized && frame.size() != RestoredMain)
                    out << QStringLiteral("the restored main window's outer box is %1, not 812x612").arg(box(frame));
            } else if (w == Win::Help) {
                const QRect main = m_x->frame(m_form->winId());
                if (!m_helpMoved && (qAbs(frame.center().x() - main.center().x()) > 1 || qAbs(frame.center().y() - main.center().y()) > 1))
                    out << QStringLiteral("the instructions window's outer box %1 is not centred on the main window's %2").arg(box(frame), box(main));
            } else {
                const int g = w == Win::PullPopup ? Pull : High;
                if (m_model.rect[g].isNull())
                    m_model.rect[g] = frame; // where and how large it was first shown
                if (frame != m_model.rect[g])
                    out << QStringLiteral("%1 outer box %2, shown first as %3").arg(name(w), box(frame), box(m_model.rect[g]));
                if (frame.width() < PopupMinWidth || frame.height() < PopupMinHeight)
                    out << QStringLiteral("%1 outer box %2 is below 194x122").arg(name(w), box(frame));
                if (!screen.contains(frame))
                    out << QStringLiteral("%1 outer box %2 is not wholly on the screen").arg(name(w), box(frame));
            }
        }
        const Win active = winOfX(m_x->active());
        if (m_model.s.active != Win::Any && active != m_model.s.active)
            out << QStringLiteral("_NET_ACTIVE_WINDOW: the model says %1, the window manager has %2").arg(name(m_model.s.active), name(active));
        return out;
    }

    QStringList problems()
    {
        QStringList p;
        const State program = observe(&p);
        p << differences(m_model.s, program) << windowManagerSays();
        if (!m_failure.isEmpty())
            p.prepend(m_failure);
        return p;
    }

    // Waits until the program and the window manager agree with the model, then compares for
    // the report; the wait lets the X server, the window manager and Qt's queue deliver.
    QString check(const QString &action)
    {
        remember(action);
        // What the action led the window manager to do is done before the comparison: a window
        // closed, the manager focuses the next one, at once or (Mutter in a Wayland session)
        // only after the walk's next click has reached the window it goes to.
        m_x->waitForWindowManager();
        QStringList p;
        (void)QTest::qWaitFor([&] {
            // A window manager may finish a window that appeared under the resting pointer
            // (its border around the frame) only now.
            if (m_x->frameSettled(xcb_window_t(m_form->winId())) && circleAt(m_at) != m_circle)
                modelFollows(m_at);
            return (p = problems()).isEmpty();
        }, 1500);
        if (p.isEmpty()) {
            m_model.adopt(winOf(QApplication::activeWindow()));
            if (m_trace)
                std::printf("  model: %s\n", qPrintable(modelSummary()));
            return QString();
        }
        QString report = QStringLiteral("%1, seed %2, step %3: %4\n").arg(m_wm).arg(m_seed).arg(m_step).arg(p.join(QStringLiteral("; ")));
        report += QStringLiteral("the window manager's stacking, top first:");
        const QList<quint32> stack = m_x->stacking();
        for (auto id = stack.crbegin(); id != stack.crend(); ++id) {
            const Win w = winOfX(*id);
            const QRect f = m_x->frame(*id);
            report += QStringLiteral(" %1 %2,%3 %4x%5%6;").arg(QLatin1String(winName(w))).arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                          .arg(m_x->wmState(*id) == XServer::MapState::Iconic ? QStringLiteral(" minimised") : QString());
        }
        report += QStringLiteral("\nlast actions:\n");
        for (const QString &line : m_history)
            report += QStringLiteral("  ") + line + u'\n';
        report += QStringLiteral("replay: tests/e2e/run_under_wm.py --wm %1 -- env SETTINGS_MODEL_SEED=%2 SETTINGS_MODEL_STEPS=%3 SETTINGS_MODEL_TRACE=1 %4")
                      .arg(m_wm).arg(m_seed).arg(m_step).arg(QCoreApplication::applicationFilePath());
        return report;
    }

    // What the model holds after a step, for a traced walk.
    QString modelSummary() const
    {
        QStringList parts;
        for (int g = 0; g < GroupCount; ++g) {
            const GroupState &s = m_model.s.groups[g];
            parts << QStringLiteral("%1%2%3%4%5").arg(QLatin1String(GroupNames[g]))
                         .arg(s.shown ? QStringLiteral(" shown") : QString(), s.lit ? QStringLiteral(" lit") : QString(),
                              s.pinned ? QStringLiteral(" pinned") : QString(), s.closeOnLeave ? QStringLiteral(" closing on leave") : QString());
        }
        parts << QStringLiteral("pointer %1,%2 on %3").arg(m_at.x()).arg(m_at.y())
                     .arg(m_circle >= 0 ? QLatin1String(CircleNames[m_circle]) : QLatin1String("no circle"));
        parts << QStringLiteral("active %1").arg(QLatin1String(winName(m_model.s.active)));
        return parts.join(QStringLiteral("; "));
    }

    void remember(const QString &action)
    {
        const QString line = QStringLiteral("step %1: %2").arg(m_step).arg(action);
        if (m_trace)
            std::printf("%s\n", qPrintable(line));
        m_history.push_back(line);
        while (m_history.size() > 20)
            m_history.pop_front();
    }

    // ---- the pointer, as the model hears it

    // The topmost shown window of ours at a point, in the window manager's stacking order; a
    // window the model shows that the manager has not stacked yet is on top.
    Win windowAt(QPoint at)
    {
        for (Win w : {Win::Help, Win::PullPopup, Win::HighPopup})
            if (m_model.shown(w) && onBorderOf(w, at))
                return w;
        QList<Win> order;
        for (quint32 id : m_x->stacking())
            order.prepend(winOfX(id));
        for (Win w : {Win::Help, Win::PullPopup, Win::HighPopup})
            if (!order.contains(w))
                order.prepend(w);
        for (Win w : order) {
            if (w == Win::None || w == Win::Other || w == Win::Main || !m_model.shown(w))
                continue;
            const int g = w == Win::PullPopup ? Pull : w == Win::HighPopup ? High : -1;
            if (g < 0 && !(m_help->testAttribute(Qt::WA_WState_Created) && m_x->viewable(m_help->winId())))
                continue;
            const QRect box = g >= 0 ? m_model.rect[g] : m_x->frame(m_help->winId());
            if (box.contains(at))
                return w;
        }
        return Win::Main;
    }
    // Whether the pointer rests at `at` on the window manager's border around w, outside its
    // frame: an input-only window of its own (KWin), or w's frame window itself where it reaches
    // beyond what _NET_FRAME_EXTENTS reports (Mutter's invisible borders for resizing, some ten
    // pixels on each side).
    bool onBorderOf(Win w, QPoint at)
    {
        QWidget *widget = widgetOf(w);
        if (!widget || !widget->testAttribute(Qt::WA_WState_Created) || !m_x->viewable(widget->winId()))
            return false;
        QPoint pointer;
        const xcb_window_t top = m_x->underPointer(&pointer);
        const auto id = xcb_window_t(widget->winId());
        return pointer == at && top && (top == m_x->topLevel(id) || m_x->isBorderOf(top, id));
    }
    // Window managers take the pointer a little outside a window's frame too (KWin's borders for
    // resizing reach beyond what _NET_FRAME_EXTENTS reports): the main window's points that
    // close to another window are not the main window's to a person's click.
    bool nearAnotherWindow(QPoint at, Win except = Win::Main)
    {
        for (Win w : {Win::Help, Win::PullPopup, Win::HighPopup}) {
            if (w == except || !m_model.shown(w))
                continue;
            const int g = w == Win::PullPopup ? Pull : w == Win::HighPopup ? High : -1;
            const QRect box = g >= 0 ? m_model.rect[g] : m_x->frame(m_help->winId());
            if (box.adjusted(-GrabMargin, -GrabMargin, GrabMargin, GrabMargin).contains(at))
                return true;
        }
        // The main window's own border, when it is not maximized, reaches out over what lies
        // beside it (the active window's, under KWin, takes a click on a popup there).
        if (except != Win::Main && !m_maximized) {
            const QRect main = m_x->frame(m_form->winId());
            if (!main.contains(at) && main.adjusted(-GrabMargin, -GrabMargin, GrabMargin, GrabMargin).contains(at))
                return true;
        }
        return false;
    }
    // The circle under a point that the main window shows there, or -1.
    int circleAt(QPoint at)
    {
        if (windowAt(at) != Win::Main || !m_form->geometry().contains(at))
            return -1;
        for (QWidget *w = m_form->childAt(m_form->mapFromGlobal(at)); w && w != m_form; w = w->parentWidget())
            for (int k = 0; k < CircleCount; ++k)
                if (w == m_circles[k])
                    return k;
        return -1;
    }
    // The model hears what the program hears when the pointer goes from m_at to at, or when a
    // window appeared or vanished under the resting pointer: a circle left and one entered, and
    // a popup's outer rectangle left, whatever the way out.
    void modelFollows(QPoint at)
    {
        m_at = at;
        const int next = circleAt(at);
        if (m_circle >= 0 && m_circle != next)
            m_model.leave(m_circle, at);
        // Out of a popup's rectangle, whatever window was on top there: one shown over the
        // popup under the resting pointer (the instructions window, say) leaves the popup its
        // rectangle, and the popup closes once the pointer is out of that.
        for (int g = 0; g < GroupCount; ++g)
            m_model.popupLeave(g, at);
        if (next >= 0 && next != m_circle)
            m_model.enter(next);
        m_circle = next;
    }
    QString moveAndCheck(QPoint at, const QString &what)
    {
        m_x->moveTo(at);
        // A person's pointer passes through each place it is moved to, and the program hears it
        // there when the place is on one of its windows.
        QPoint pointer;
        const xcb_window_t top = m_x->underPointer(&pointer);
        bool ours = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            ours = ours || (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && m_x->topLevel(xcb_window_t(w->winId())) == top);
        if (ours)
            (void)QTest::qWaitFor([&] { return m_motion.heard == at; }, 1000);
        modelFollows(at);
        return checkAndFollow(QStringLiteral("pointer to %1 (%2, %3)").arg(what).arg(at.x()).arg(at.y()));
    }
    // After an action: a popup it showed first is placed by the window manager, and a window
    // that appeared under the resting pointer or vanished from under it tells the program,
    // which the model hears before the comparison.
    QString checkAndFollow(const QString &action)
    {
        // A person acts on what is drawn: frames still being animated are waited for.
        (void)QTest::qWaitFor([&] {
            for (QWidget *w : {static_cast<QWidget *>(m_form), static_cast<QWidget *>(m_help), static_cast<QWidget *>(popupOf(Pull)),
                               static_cast<QWidget *>(popupOf(High))})
                if (w && w->testAttribute(Qt::WA_WState_Created) && !m_x->frameSettled(xcb_window_t(w->winId())))
                    return false;
            return true;
        }, 1000);
        // The instructions window covers the pointer once mapped where the program placed it;
        // until then its X window still has the place of its last showing.
        if (m_model.s.helpShown)
            (void)QTest::qWaitFor([&] { return m_help->testAttribute(Qt::WA_WState_Created) && m_x->viewable(m_help->winId())
                                         && m_x->frameSettled(xcb_window_t(m_help->winId())); }, 1500);
        for (int i = 0; i < 3; ++i) {
            for (int g = 0; g < GroupCount; ++g) {
                if (!m_model.rect[g].isNull() || !m_model.s.groups[g].shown)
                    continue;
                (void)QTest::qWaitFor([&] { return popupOf(g) && onScreen(popupOf(g)) && m_x->viewable(popupOf(g)->winId())
                                             && !m_x->frame(popupOf(g)->winId()).isNull(); }, 1500);
                if (popupOf(g) && popupOf(g)->testAttribute(Qt::WA_WState_Created))
                    m_model.rect[g] = m_x->frame(popupOf(g)->winId());
            }
            if (circleAt(m_at) == m_circle)
                break;
            modelFollows(m_at);
        }
        return check(action);
    }

    QRect globalRect(const QWidget *w) const { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    int pick(int n) { return n <= 1 ? 0 : int(m_rng() % quint32(n)); }
    QPoint pickIn(const QRect &r) { return QPoint(r.left() + pick(r.width()), r.top() + pick(r.height())); }

    // A point of rect in the main window that no other window covers, avoiding the given
    // rectangles; null when none was found.
    QPoint freePoint(const QRect &rect, const QList<QRect> &avoid = {})
    {
        for (int tries = 0; tries < 30; ++tries) {
            const QPoint at = pickIn(rect);
            bool ok = windowAt(at) == Win::Main && !nearAnotherWindow(at);
            for (const QRect &r : avoid)
                ok = ok && !r.contains(at);
            if (ok)
                return at;
        }
        return QPoint();
    }

    // ---- the actions

    QString randomAction()
    {
        struct Choice
        {
            int weight;
            std::function<QString()> act;
        };
        QList<Choice> choices;
        choices.append({10, [this] { return pointToCircle(pick(CircleCount)); }});
        choices.append({3, [this] { return pointToPhoto(); }});
        choices.append({3, [this] { return pointElsewhere(); }});
        choices.append({6, [this] { return clickCircle(pick(CircleCount)); }});
        choices.append({3, [this] { return menuChoice(pick(GroupCount)); }});
        choices.append({1, [this] { return helpMenu(); }});
        choices.append({2, [this] { return activate(Win::Main); }});
        choices.append({1, [this] { return toggleMaximized(); }});
        if (m_model.s.helpShown) {
            choices.append({2, [this] { return clickStart(); }});
            if (m_x->allows(m_help->winId(), "_NET_WM_ACTION_MINIMIZE"))
                choices.append({1, [this] { return minimise(Win::Help); }});
            choices.append({1, [this] { return closeByManager(Win::Help, pick(2) == 0); }});
        } else if (minimised(m_help) && m_help->isVisible()) {
            choices.append({2, [this] { return restoreHelp(); }});
        }
        for (int g = 0; g < GroupCount; ++g) {
            if (!m_model.s.groups[g].shown || !popupOf(g))
                continue;
            choices.append({6, [this, g] { return pointIntoPopup(g); }});
            choices.append({3, [this, g] { return pointToFrame(g); }});
            choices.append({5, [this, g] { return clickJumper(g); }});
            choices.append({3, [this, g] { return clickButton(g, pick(3)); }});
            choices.append({1, [this, g] { return closeByManager(popupWin(g), pick(2) == 0); }});
            if (m_x->allows(popupOf(g)->winId(), "_NET_WM_ACTION_MINIMIZE"))
                choices.append({1, [this, g] { return minimise(popupWin(g)); }});
            choices.append({1, [this, g] { return activate(popupWin(g)); }});
            if (m_x->allows(popupOf(g)->winId(), "_NET_WM_ACTION_MOVE"))
                choices.append({1, [this, g] { return moveOrShrink(g, true); }});
            if (m_x->allows(popupOf(g)->winId(), "_NET_WM_ACTION_RESIZE"))
                choices.append({1, [this, g] { return moveOrShrink(g, false); }});
        }
        int total = 0;
        for (const Choice &c : choices)
            total += c.weight;
        int r = pick(total);
        for (const Choice &c : choices) {
            if (r < c.weight)
                return c.act();
            r -= c.weight;
        }
        return QString();
    }

    QString pointToCircle(int k)
    {
        const QPoint at = freePoint(globalRect(m_circles[k]));
        return at.isNull() || circleAt(at) != k ? QString() : moveAndCheck(at, QLatin1String(CircleNames[k]));
    }
    QString pointToPhoto()
    {
        QList<QRect> circles;
        for (const TBoardHighlight *c : m_circles)
            circles << globalRect(c);
        const QPoint at = freePoint(globalRect(m_form->BoardImage1), circles);
        return at.isNull() ? QString() : moveAndCheck(at, QStringLiteral("the photo"));
    }
    QString pointElsewhere()
    {
        const QPoint at = freePoint(globalRect(m_form->client()), {globalRect(m_form->BoardImage1)});
        return at.isNull() ? QString() : moveAndCheck(at, QStringLiteral("the main window"));
    }
    QString pointIntoPopup(int g)
    {
        TPopupForm *popup = popupOf(g);
        QList<QWidget *> controls;
        for (QWidget *w : popup->findChildren<QWidget *>())
            if (w->isVisible() && !w->isWindow())
                controls << w;
        const QPoint at = !controls.isEmpty() && pick(3) > 0 ? globalRect(controls.at(pick(int(controls.size())))).center()
                                                             : pickIn(popup->geometry());
        return moveAndCheck(at, QLatin1String(GroupNames[g]) + QStringLiteral(" popup"));
    }
    // The title bar or a border: inside the outer box, outside the client area.
    QString pointToFrame(int g)
    {
        const QRect outer = m_x->frame(popupOf(g)->winId());
        const QRect client = popupOf(g)->geometry();
        for (int tries = 0; tries < 50; ++tries) {
            const QPoint at = pickIn(outer);
            if (!client.contains(at))
                return moveAndCheck(at, QLatin1String(GroupNames[g]) + QStringLiteral(" popup's frame"));
        }
        return QString();
    }

    // The pointer goes to the widget and the left button is clicked there; a click-to-focus
    // window manager activates the window first.
    QString clickOn(QWidget *w, QPoint local, const QString &what, const std::function<void()> &modelClick)
    {
        const QPoint at = w->mapToGlobal(local);
        if (QString f = moveAndCheck(at, what); !f.isEmpty())
            return f;
        const Win target = winOf(w->window());
        // A popup the pointer opened may have come between, or close enough for its window
        // manager's border to take the click.
        if (windowAt(at) != target || nearAnotherWindow(at, target) || !widgetOf(target) || !onScreen(widgetOf(target)))
            return QString(); // something came between
        m_model.activate(target);
        if (modelClick)
            modelClick();
        // A person's click lasts a tenth of a second or so, long enough for a click-to-focus
        // window manager to have activated the window it pressed before the button comes up;
        // XTest's press and release would come at once.
        m_x->press();
        const xcb_window_t pressed = xcb_window_t(widgetOf(target)->winId());
        QElapsedTimer held;
        held.start();
        (void)QTest::qWaitFor([&] { return m_x->active() == pressed && held.elapsed() >= ClickHoldMs; }, 400);
        const int releases = m_motion.releases;
        m_x->release();
        // What the click does (a popup closed from under the pointer, say) is done before the
        // model looks at what is under the pointer: a busy program may hear the release late.
        (void)QTest::qWaitFor([&] { return m_motion.releases != releases; }, 1500);
        return checkAndFollow(QStringLiteral("click on ") + what);
    }
    QString clickCircle(int k)
    {
        const QPoint at = freePoint(globalRect(m_circles[k]));
        if (at.isNull() || circleAt(at) != k)
            return QString();
        return clickOn(m_circles[k], m_circles[k]->mapFromGlobal(at), QLatin1String(CircleNames[k]), [this, k] { m_model.click(k); });
    }
    QString clickJumper(int g)
    {
        if (g == Pull)
            return clickOn(m_form->PullJumper, m_form->PullJumper->rect().center(), QStringLiteral("PullJumper"),
                           [this] { m_model.clickPullJumper(); });
        const int j = pick(4);
        return clickOn(m_highJumpers[j], m_highJumpers[j]->rect().center(), QLatin1String(HighJumperNames[j]),
                       [this, j] { m_model.clickHighJumper(j); });
    }
    QString clickButton(int g, int which)
    {
        static const char *const names[3] = {"PreviousButton", "NextButton", "DoneButton"};
        auto *button = popupOf(g)->findChild<TButton *>(QLatin1String(names[which]));
        return clickOn(button, button->rect().center(), QLatin1String(GroupNames[g]) + u' ' + QLatin1String(names[which]),
                       [this, g, which] {
                           if (which == 2)
                               m_model.close(g);
                           else
                               m_model.step(g, m_at);
                       });
    }
    QString clickStart()
    {
        TButton *button = m_help->StartButton();
        return clickOn(button, button->rect().center(), QStringLiteral("Start"), [this] { m_model.startTour(m_at); });
    }

    // The window manager activates a window: a click on its frame, Alt+Tab, a taskbar.
    QString activate(Win w)
    {
        m_x->requestActivate(widgetOf(w)->winId());
        m_model.activate(w);
        return checkAndFollow(QStringLiteral("%1 activated by the window manager").arg(QLatin1String(winName(w))));
    }
    // The close box (the window manager's close request) or Alt+F4 on the active window.
    QString closeByManager(Win w, bool altF4)
    {
        QWidget *widget = widgetOf(w);
        // A Wayland compositor takes its shortcuts from its own input only, which the X server's
        // test input does not reach: there the close box stands for Alt+F4.
        if (m_wm == QLatin1String("wayland"))
            altF4 = false;
        if (altF4) {
            if (QString f = activate(w); !f.isEmpty())
                return f;
            // Pressed once more when the manager had not yet taken its key grab for the window
            // it just activated (the key then reaches nobody), as a person would.
            for (int i = 0; i < 2; ++i) {
                keys({QStringLiteral("alt+F4")});
                if (QTest::qWaitFor([&] { return !widget->isVisible(); }, 1500))
                    break;
            }
        } else {
            // The comparison waits for the program to have closed the window: compared before,
            // the model would already follow the pointer onto what the window uncovers while
            // the program still shows it, and the next step would fail on a model that no
            // longer matches anything.
            QSignalSpy closed(qobject_cast<TForm *>(widget), &TForm::closed);
            m_x->requestClose(widget->winId());
            // Not closed in time, the comparison says what the program has instead.
            static_cast<void>(QTest::qWaitFor([&] { return closed.count() > 0; }, 1500));
        }
        if (w == Win::Help) {
            m_model.s.helpShown = false;
            if (m_model.s.active == Win::Help)
                m_model.s.active = Win::Any;
        } else {
            m_model.close(w == Win::PullPopup ? Pull : High);
        }
        return checkAndFollow(QStringLiteral("%1 closed by %2").arg(QLatin1String(winName(w)), altF4 ? QStringLiteral("Alt+F4") : QStringLiteral("its close box")));
    }
    QString minimise(Win w)
    {
        m_x->requestMinimise(widgetOf(w)->winId());
        // openbox minimises a window with the window it belongs to and all that window's other
        // windows; the program then keeps its popups open. A person brings the group back
        // through the main window, as a taskbar does.
        const xcb_window_t mainId = xcb_window_t(m_form->winId());
        if (QTest::qWaitFor([&] { return m_x->wmState(mainId) == XServer::MapState::Iconic; }, 400)) {
            // The program hears the group's change before it is undone. The circle under the
            // resting pointer went with the main window, and is entered again when it comes back.
            (void)QTest::qWaitFor([&] { return m_form->isMinimized(); }, 2000);
            QCoreApplication::processEvents();
            if (m_circle >= 0) {
                (void)QTest::qWaitFor([&] { return !m_circles[m_circle]->underMouse(); }, 1000);
                m_model.leave(m_circle, m_at);
                m_circle = -1;
            }
            m_x->requestActivate(mainId);
            (void)QTest::qWaitFor([&] {
                if (m_x->wmState(mainId) != XServer::MapState::Normal)
                    return false;
                for (QWidget *w : {static_cast<QWidget *>(m_help), static_cast<QWidget *>(popupOf(Pull)), static_cast<QWidget *>(popupOf(High))})
                    if (w && w->isVisible() && m_x->wmState(xcb_window_t(w->winId())) != XServer::MapState::Normal)
                        return false;
                return true;
            }, 3000);
            m_model.activate(Win::Main);
            return checkAndFollow(QStringLiteral("%1 minimised by the window manager with the main window, all restored")
                                      .arg(QLatin1String(winName(w))));
        }
        m_model.minimise(w);
        return checkAndFollow(QStringLiteral("%1 minimised by the window manager").arg(QLatin1String(winName(w))));
    }
    QString restoreHelp()
    {
        m_x->requestActivate(m_help->winId());
        m_model.restoreHelp();
        return checkAndFollow(QStringLiteral("instructions window restored by the window manager"));
    }
    // The Settings item from the keyboard: the main window to the front, Alt+S, the item's key.
    QString menuChoice(int g)
    {
        if (QString f = activate(Win::Main); !f.isEmpty())
            return f;
        if (QString f = openMenu(QStringLiteral("alt+s"), QStringLiteral("Settings")); !f.isEmpty())
            return f;
        keys({g == Pull ? QStringLiteral("p") : QStringLiteral("h")});
        m_model.menuItem(g, m_at);
        return checkAndFollow(QStringLiteral("Settings > %1 from the keyboard").arg(QLatin1String(ItemCaptions[g])));
    }
    QString helpMenu()
    {
        if (QString f = activate(Win::Main); !f.isEmpty())
            return f;
        if (QString f = openMenu(QStringLiteral("alt+h"), QStringLiteral("Help")); !f.isEmpty())
            return f;
        // Centred as it comes on screen; one already there (minimised too) keeps its place.
        if (!m_help->isVisible())
            m_helpMoved = false;
        keys({QStringLiteral("o")});
        m_model.showHelp();
        return checkAndFollow(QStringLiteral("Help > How to use this program"));
    }
    // A menu of the menu bar opened with its Alt key; a person reads it before typing the
    // item's letter.
    QString openMenu(const QString &key, const QString &menu)
    {
        keys({key});
        if (QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000))
            return QString();
        return check(QStringLiteral("%1 to open the %2 menu").arg(key, menu)) + QStringLiteral("\nthe %1 menu did not open").arg(menu);
    }
    // The maximize button of the main window: the window manager maximizes or restores it.
    // The maximize button of the main window's title bar: the click there makes the main window
    // the active one first, as under every click-to-focus window manager.
    // The pointer goes there first: a circle under a pointer resting while the window changes
    // size may or may not be entered anew, as the window manager's crossing events fall.
    QString toggleMaximized()
    {
        const QRect outer = m_x->frame(m_form->winId());
        const QRect client = m_x->client(m_form->winId());
        if (outer.isNull() || client.top() - outer.top() < 4)
            return QString();
        const QPoint button(outer.center().x(), (outer.top() + client.top()) / 2);
        if (windowAt(button) != Win::Main || nearAnotherWindow(button))
            return QString();
        if (QString f = moveAndCheck(button, QStringLiteral("the main window's title bar")); !f.isEmpty())
            return f;
        if (QString f = activate(Win::Main); !f.isEmpty())
            return f;
        m_maximized = !m_maximized;
        m_x->requestMaximized(m_form->winId(), m_maximized);
        m_helpMoved = true; // centred when shown, not followed afterwards
        return checkAndFollow(m_maximized ? QStringLiteral("main window maximized") : QStringLiteral("main window restored"));
    }
    // A drag of the popup's title bar to another place on the screen, or of its corner to make
    // it smaller than its minimum: the window manager keeps the minimum.
    QString moveOrShrink(int g, bool move)
    {
        const QRect outer = m_model.rect[g];
        if (outer.isNull())
            return QString();
        QRect to = outer;
        if (move) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            to.moveTopLeft(QPoint(pick(screen.width() - outer.width()), pick(screen.height() - outer.height())));
            if (to.intersects(m_x->frame(m_help->winId())) || to.intersects(m_model.rect[1 - g]))
                return QString(); // the driver knows no stacking among the windows on top
            // Moved by the window manager, not dragged: a popup put down under the resting
            // pointer would take it from the circle in the middle of the move.
            if (to.adjusted(-GrabMargin, -GrabMargin, GrabMargin, GrabMargin).contains(m_at))
                return QString();
            // A popup moved from under the resting pointer is left, as in any other way out.
            const bool leftBehind = windowAt(m_at) == popupWin(g) && !to.contains(m_at);
            m_x->requestMove(popupOf(g)->winId(), to.topLeft());
            m_model.rect[g] = to;
            // Whether the pointer is still on the popup's border is asked of the X server: only
            // once the window manager has moved the frame (a busy one takes a while).
            (void)QTest::qWaitFor([&] { return m_x->frame(popupOf(g)->winId()).topLeft() == to.topLeft(); }, 2000);
            if (leftBehind)
                m_model.popupLeave(g, m_at);
        } else {
            m_x->requestResize(popupOf(g)->winId(), QSize(40, 30)); // kept at its minimum
        }
        const QString f = checkAndFollow(QStringLiteral("%1 popup %2").arg(QLatin1String(GroupNames[g]), move ? QStringLiteral("moved") : QStringLiteral("shrunk")));
        return f;
    }

    XServer *m_x;
    quint32 m_seed;
    bool m_trace;
    std::mt19937 m_rng;
    QString m_wm = qEnvironmentVariable("SETTINGS_MODEL_WM", QStringLiteral("the window manager"));
    int m_step = 0;
    QPointer<TMainForm> m_form;
    TBoardHighlight *m_circles[CircleCount] = {};
    TTwoJumper *m_highJumpers[4] = {};
    THelpForm *m_help = nullptr;
    TMenuItem *m_settings = nullptr;
    Model m_model;
    QString m_failure;
    QPoint m_at;
    int m_circle = -1;
    bool m_maximized = true;
    bool m_helpMoved = false;
    std::deque<QString> m_history;
    MotionListener m_motion;
};

} // namespace

class TestInteractionModelX11 : public QObject
{
    Q_OBJECT

public:
    TestInteractionModelX11();

private slots:
    void initTestCase();
    void shouldFollowTheModelUnderTheWindowManager_data();
    void shouldFollowTheModelUnderTheWindowManager();

private:
    std::unique_ptr<XServer> m_x;
};

TestInteractionModelX11::TestInteractionModelX11()
{
    // A long walk outlasts QTest's five minutes for a test function: two seconds a step
    // is more than any step takes. Read by QTest as the first function starts.
    bool given = false;
    const int steps = environmentNumber({"SETTINGS_MODEL_STEPS", 1}, &given);
    if (steps > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qMax(300000LL, 2000LL * steps)));
}

void TestInteractionModelX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform on an X server with a window manager (tests/e2e/run_under_wm.py)");
    m_x = std::make_unique<XServer>();
    QVERIFY2(m_x->ok(), "no X server with the XTEST extension");
}

void TestInteractionModelX11::shouldFollowTheModelUnderTheWindowManager_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    bool seedGiven = false, stepsGiven = false;
    const int seed = environmentNumber({"SETTINGS_MODEL_SEED", 0}, &seedGiven);
    const int steps = environmentNumber({"SETTINGS_MODEL_STEPS", 1}, &stepsGiven);
    const int perSeed = stepsGiven ? steps : 200;
    if (seedGiven) {
        QTest::addRow("seed %d from SETTINGS_MODEL_SEED", seed) << quint32(seed) << perSeed;
        return;
    }
    for (quint32 fixed : {1u, 2u})
        QTest::addRow("seed %u", fixed) << fixed << perSeed;
    // Seeds that once found a divergence, walked as far as it: openbox brings a group back
    // from the taskbar one window after the other, the main window first, with the pointer
    // on a popup over a circle (step 53).
    QTest::addRow("seed 61, group restored over a circle") << 61u << qMin(perSeed, 60);
    // The instructions window minimised on its own over a circle, which then hears the
    // pointer (KWin, step 7).
    QTest::addRow("seed 797143921, circle under a minimised window") << 797143921u << qMin(perSeed, 10);
    // The instructions window shown again near the resting pointer, over where it stood before
    // (Mutter, step 61): the walk must not count it there before it is mapped. On to step 210
    // under a busy KWin: a popup shown again and moved at once by the window manager (steps 115,
    // 121), and one moved from under the resting pointer (step 200).
    QTest::addRow("seed 797149032, windows shown again and moved") << 797149032u << qMin(perSeed, 210);
}

void TestInteractionModelX11::shouldFollowTheModelUnderTheWindowManager()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    Run run(m_x.get(), seed, qEnvironmentVariableIntValue("SETTINGS_MODEL_TRACE") == 1);
    const QString startFailure = run.start();
    if (!startFailure.isEmpty()) {
        qCritical().noquote() << startFailure;
        QFAIL(qPrintable(startFailure.section(u'\n', 0, 0)));
    }
    const QString failure = run.walk(steps);
    if (!failure.isEmpty()) {
        qCritical().noquote() << failure;
        QFAIL(qPrintable(failure.section(u'\n', 0, 0) + QStringLiteral(" (the whole report above)")));
    }
}

// QTEST_MAIN with the program's own choice of platform first: started in a Wayland session as a
// desktop starts the program, the walk runs through XWayland as the program does.
QTEST_MAIN_WRAPPER(TestInteractionModelX11, ChoosePlatform(); QTEST_MAIN_SETUP())
#include "tst_InteractionModelX11.moc"
