/*
 * Checks X11Window::HasPointer and X11Window::CoveredAt against a live X server through xcb, and
 * skips unless Qt runs on the xcb platform. The helpers use Qt's own xcb connection.
 * inputOnlyWindow maps a window that draws nothing but takes input, the kind a window manager
 * places for a frame border. pointerTo warps the pointer and waits until the server has done it.
 * Each row builds its windows, puts the pointer at a point and compares one call's answer with the
 * expected result.
 */
#include "X11Window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The cover placed over the test window; the data table stores it as an int.
enum Cover { Nothing, BorderAround, ScreenWide };

xcb_connection_t *connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootWindow()
{
    // The root window of the first screen in the server's setup.
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// An input-only window of another client's kind (a window manager's), mapped on top.
xcb_window_t inputOnlyWindow(const QRect &box)
{
    xcb_connection_t *c = connection();
    const xcb_window_t w = xcb_generate_id(c);
    // Override-redirect keeps any window manager from moving or reparenting the window, and the
    // input-only class means it draws nothing.
    const uint32_t overrideRedirect = 1;
    // X window geometry fields are 16 bits, hence the casts.
    xcb_create_window(c, 0, w, rootWindow(), int16_t(box.x()), int16_t(box.y()), uint16_t(box.width()),
                      uint16_t(box.height()), 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(c, w);
    return w;
}

void pointerTo(QPoint at)
{
    xcb_connection_t *c = connection();
    xcb_warp_pointer(c, XCB_NONE, rootWindow(), 0, 0, 0, 0, int16_t(at.x()), int16_t(at.y()));
    // The input-focus reply makes a round trip, so the warp is done before the test reads the
    // pointer; xcb replies are freed with free.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the server has done it
}

} // namespace

class tst_X11Window : public QObject
{
    Q_OBJECT

private slots:
    void shouldCountOnlyTheWindowManagersBorderInHasPointer_data();
    void shouldCountOnlyTheWindowManagersBorderInHasPointer();
    void shouldCountOnlyAnotherShownWindowOverThePointInCoveredAt_data();
    void shouldCountOnlyAnotherShownWindowOverThePointInCoveredAt();
};

void tst_X11Window::shouldCountOnlyTheWindowManagersBorderInHasPointer_data()
{
    QTest::addColumn<int>("cover");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("expected");
    // The window stands at 100, 100, 200 x 150; no window manager frames it.
    QTest::newRow("on the window") << int(Nothing) << QPoint(150, 150) << true;
    QTest::newRow("beside the window") << int(Nothing) << QPoint(95, 95) << false;
    QTest::newRow("on a border a few pixels around it") << int(BorderAround) << QPoint(95, 95) << true;
    QTest::newRow("beside that border") << int(BorderAround) << QPoint(80, 80) << false;
    QTest::newRow("on a screen-wide input window, beside it") << int(ScreenWide) << QPoint(95, 95) << false;
    QTest::newRow("on a screen-wide input window, over it") << int(ScreenWide) << QPoint(150, 150) << false;
}

void tst_X11Window::shouldCountOnlyTheWindowManagersBorderInHasPointer()
{
    QFETCH(int, cover);
    QFETCH(QPoint, pointer);
    QFETCH(bool, expected);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (tests/platform/on_xvfb.sh)");

    QWidget window;
    // Bypassing the window manager leaves the window unframed at exactly the geometry set.
    window.setWindowFlag(Qt::X11BypassWindowManagerHint);
    window.setGeometry(100, 100, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    xcb_window_t over = XCB_NONE;
    // The border reaches 10 pixels beyond the window on every side: (95, 95) lies on it and (80,
    // 80) beyond it.
    if (cover == BorderAround)
        over = inputOnlyWindow(QRect(90, 90, 220, 170));
    else if (cover == ScreenWide)
        over = inputOnlyWindow(QRect(0, 0, 1280, 1024));
    pointerTo(pointer);

    QCOMPARE(X11Window::HasPointer(&window), expected);

    // Destroys the cover and flushes, so it does not remain for the next row.
    if (over != XCB_NONE) {
        xcb_destroy_window(connection(), over);
        xcb_flush(connection());
    }
}

void tst_X11Window::shouldCountOnlyAnotherShownWindowOverThePointInCoveredAt_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("expected");
    // The window stands at 100, 100, 200 x 150, the other one at 150, 150, 100 x 100 over it.
    QTest::newRow("under the other window") << "mapped" << QPoint(170, 170) << true;
    QTest::newRow("beside the other window") << "mapped" << QPoint(120, 120) << false;
    QTest::newRow("under a window shown but not mapped yet") << "not mapped yet" << QPoint(170, 170) << true;
    QTest::newRow("under where a minimised window stands") << "minimised" << QPoint(170, 170) << false;
    QTest::newRow("under a hidden window") << "hidden" << QPoint(170, 170) << false;
}

void tst_X11Window::shouldCountOnlyAnotherShownWindowOverThePointInCoveredAt()
{
    QFETCH(QString, other);
    QFETCH(QPoint, at);
    QFETCH(bool, expected);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (tests/platform/on_xvfb.sh)");

    QWidget window;
    window.setGeometry(100, 100, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget over;
    // The other window spans 150 to 250 on both axes, so (170, 170) lies under it and (120, 120)
    // beside it.
    over.setGeometry(150, 150, 100, 100);
    pointerTo(at);
    if (other == QLatin1String("not mapped yet")) {
        over.show(); // no event heard yet: Qt has not seen it mapped
    } else {
        over.show();
        QVERIFY(QTest::qWaitForWindowExposed(&over));
        // Minimised or hidden only after it was exposed, so Qt saw it mapped first.
        if (other == QLatin1String("minimised"))
            over.setWindowState(Qt::WindowMinimized);
        else if (other == QLatin1String("hidden"))
            over.hide();
    }

    QCOMPARE(X11Window::CoveredAt(&window, at), expected);
}

QTEST_MAIN(tst_X11Window)
#include "tst_X11Window.moc"
