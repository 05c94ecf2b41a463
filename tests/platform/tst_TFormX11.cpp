// Windows on a real X server under a window manager of the test's own, which can minimise a
// window as it takes it on, before it has framed it (a busy KWin does so). Showing a window
// means showing it: such a window is shown once more, and a window minimised after it was
// framed, by the user, stays minimised. Run on Xvfb without a window manager
// (tests/platform/on_xvfb.sh); skipped elsewhere.
#include "Application.h"
#include "TForm.h"

#include <QGuiApplication>
#include <QSet>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A window manager reduced to what the test needs: it takes on the windows mapped while it
// runs, without frames of its own, announcing a frame of no width (_NET_FRAME_EXTENTS); the
// windows other than the main window it minimises as it takes them on, as many times as told,
// by marking them iconic without mapping them. It activates and minimises on a client's
// request (_NET_ACTIVE_WINDOW, WM_CHANGE_STATE), and minimises as a minimise button would.
class TakeOnMinimiser : public QObject
{
public:
    TakeOnMinimiser(int minimiseTakeOns, xcb_window_t mainWindow) : m_left(minimiseTakeOns), m_main(mainWindow) {}
    ~TakeOnMinimiser() override
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool start()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (xcb_generic_error_t *error = xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &mask))) {
            std::free(error);
            return false; // another window manager runs
        }
        const xcb_window_t check = xcb_generate_id(m_c);
        xcb_create_window(m_c, 0, check, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        setWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
        setWindows(m_root, "_NET_SUPPORTING_WM_CHECK", {check});
        const xcb_atom_t supported[] = {atom("_NET_FRAME_EXTENTS"), atom("_NET_ACTIVE_WINDOW"), atom("_NET_WM_STATE"),
                                        atom("_NET_WM_STATE_HIDDEN")};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 4, supported);
        xcb_flush(m_c);
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_c), QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &TakeOnMinimiser::handleEvents);
        handleEvents();
        return true;
    }

    // Minimises a window it has mapped, as its minimise button would.
    void minimise(xcb_window_t w)
    {
        m_mapped.remove(w);
        xcb_unmap_window(m_c, w);
        setIconic(w, true);
        xcb_flush(m_c);
    }

    int minimisedAsTakenOn() const { return m_minimisedAsTakenOn; }
    bool isMapped(xcb_window_t w) const { return m_mapped.contains(w); }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    void setWindows(xcb_window_t w, const char *property, std::initializer_list<xcb_window_t> values)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom(property), XCB_ATOM_WINDOW, 32, uint32_t(values.size()), values.begin());
    }

    void setIconic(xcb_window_t w, bool iconic)
    {
        const uint32_t state[] = {iconic ? 3u : 1u, XCB_NONE};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("WM_STATE"), atom("WM_STATE"), 32, 2, state);
        const xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, iconic ? 1 : 0, &hidden);
    }

    void take(xcb_window_t w)
    {
        if (m_left > 0 && w != m_main) {
            --m_left;
            ++m_minimisedAsTakenOn;
            // Asked again for a window it minimised, it shows the window for a moment and
            // minimises it once more, still without a frame.
            if (m_minimisedBefore.contains(w)) {
                setIconic(w, false);
                xcb_map_window(m_c, w);
                m_mapped.insert(w);
                QTimer::singleShot(100, this, [this, w] { minimise(w); });
                return;
            }
            m_minimisedBefore.insert(w);
            setIconic(w, true);
            return;
        }
        const uint32_t noFrame[] = {0, 0, 0, 0};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, noFrame);
        setIconic(w, false);
        xcb_map_window(m_c, w);
        m_mapped.insert(w);
    }

    void configure(const xcb_configure_request_event_t *e)
    {
        uint32_t values[7];
        int n = 0;
        uint16_t mask = 0;
        const auto add = [&](uint16_t bit, uint32_t value) {
            if (e->value_mask & bit) {
                mask |= bit;
                values[n++] = value;
            }
        };
        add(XCB_CONFIG_WINDOW_X, uint32_t(int32_t(e->x)));
        add(XCB_CONFIG_WINDOW_Y, uint32_t(int32_t(e->y)));
        add(XCB_CONFIG_WINDOW_WIDTH, e->width);
        add(XCB_CONFIG_WINDOW_HEIGHT, e->height);
        add(XCB_CONFIG_WINDOW_BORDER_WIDTH, e->border_width);
        add(XCB_CONFIG_WINDOW_SIBLING, e->sibling);
        add(XCB_CONFIG_WINDOW_STACK_MODE, e->stack_mode);
        xcb_configure_window(m_c, e->window, mask, values);
    }

    void message(const xcb_client_message_event_t *e)
    {
        if (e->type == atom("_NET_ACTIVE_WINDOW") && m_mapped.contains(e->window)) {
            xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, e->window, XCB_CURRENT_TIME);
            setWindows(m_root, "_NET_ACTIVE_WINDOW", {e->window});
        } else if (e->type == atom("WM_CHANGE_STATE") && e->data.data32[0] == 3 && m_mapped.contains(e->window)) {
            minimise(e->window);
        }
    }

    void handleEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
            switch (event->response_type & ~0x80) {
            case XCB_MAP_REQUEST:
                take(reinterpret_cast<xcb_map_request_event_t *>(event)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                configure(reinterpret_cast<xcb_configure_request_event_t *>(event));
                break;
            case XCB_CLIENT_MESSAGE:
                message(reinterpret_cast<xcb_client_message_event_t *>(event));
                break;
            case XCB_UNMAP_NOTIFY:
                m_mapped.remove(reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window);
                break;
            default:
                break;
            }
            std::free(event);
        }
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_left;
    xcb_window_t m_main;
    int m_minimisedAsTakenOn = 0;
    QSet<xcb_window_t> m_mapped;
    QSet<xcb_window_t> m_minimisedBefore;
};

class RecordingForm : public TForm
{
public:
    explicit RecordingForm(Component *owner) : TForm(owner) {}
    int minimisedHeard = 0;

protected:
    void minimised() override { ++minimisedHeard; }
};

} // namespace

class TestTFormX11 : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldShowAgainAWindowMinimisedAsItWasTakenOn_data();
    void shouldShowAgainAWindowMinimisedAsItWasTakenOn();
    void shouldLeaveMinimisedAWindowTheUserMinimised();
};

void TestTFormX11::cleanup()
{
    Application::instance()->setMainForm(nullptr);
}

void TestTFormX11::shouldShowAgainAWindowMinimisedAsItWasTakenOn_data()
{
    QTest::addColumn<int>("minimiseTakeOns");
    QTest::addColumn<bool>("activate");
    QTest::addColumn<bool>("shownInTheEnd");
    QTest::newRow("brought to the front, minimised once") << 1 << true << true;
    QTest::newRow("shown without activation, minimised once") << 1 << false << true;
    // Shown once more only: a window manager that minimises it again has the last word.
    QTest::newRow("minimised again as shown once more") << 2 << true << false;
}

void TestTFormX11::shouldShowAgainAWindowMinimisedAsItWasTakenOn()
{
    QFETCH(int, minimiseTakeOns);
    QFETCH(bool, activate);
    QFETCH(bool, shownInTheEnd);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server without a window manager (tests/platform/on_xvfb.sh)");
    TForm mainForm(nullptr);
    TakeOnMinimiser wm(minimiseTakeOns, xcb_window_t(mainForm.winId()));
    QVERIFY2(wm.start(), "another window manager runs on this display");
    Application::instance()->setMainForm(&mainForm);
    mainForm.show();
    QTRY_VERIFY(wm.isMapped(xcb_window_t(mainForm.winId())));
    RecordingForm form(&mainForm);
    if (activate)
        form.bringToFront();
    else
        form.show();

    QTRY_COMPARE(wm.minimisedAsTakenOn(), minimiseTakeOns);
    if (shownInTheEnd) {
        QTRY_VERIFY(wm.isMapped(xcb_window_t(form.winId())));
        QTRY_VERIFY(!form.isMinimized());
        QCOMPARE(form.minimisedHeard, 0);
        if (activate)
            QTRY_VERIFY(form.isActiveWindow());
        else
            QVERIFY(!form.isActiveWindow());
    } else {
        QTRY_COMPARE(form.minimisedHeard, 1);
        QVERIFY(form.isMinimized());
        QVERIFY(!wm.isMapped(xcb_window_t(form.winId())));
    }
    QVERIFY(form.isVisible());
}

// Minimised with the window manager's button once it was framed: the program hears of it and
// the window stays minimised.
void TestTFormX11::shouldLeaveMinimisedAWindowTheUserMinimised()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server without a window manager (tests/platform/on_xvfb.sh)");
    TForm mainForm(nullptr);
    TakeOnMinimiser wm(0, xcb_window_t(mainForm.winId()));
    QVERIFY2(wm.start(), "another window manager runs on this display");
    Application::instance()->setMainForm(&mainForm);
    mainForm.show();
    RecordingForm form(&mainForm);
    form.bringToFront();
    QTRY_VERIFY(wm.isMapped(xcb_window_t(form.winId())));
    QTRY_VERIFY(form.isActiveWindow());

    wm.minimise(xcb_window_t(form.winId()));
    QTRY_COMPARE(form.minimisedHeard, 1);
    QVERIFY(form.isMinimized());
    QVERIFY(!wm.isMapped(xcb_window_t(form.winId())));
}

QTEST_MAIN(TestTFormX11)
#include "tst_TFormX11.moc"
