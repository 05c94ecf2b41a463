/*
 * Checks TThreeJumper against pictures and behaviour worked out by hand. expectedLying redraws the
 * lying 43 x 18 picture with Canvas, and the drawing tests build a jumper, usually on a coloured
 * TRadioPanel through OnPanel, grab it with picture and compare the whole image and single pixels.
 * Other tests read the published property order from the meta-object, drive clicks through QTest
 * or raw mouse events and record jumperState from OnClick. The last checks confirm that AllowOpen
 * and setJumperState keep the state out of jsOpen while opening is off.
 */
#include "Canvas.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"

#include <QApplication>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QTest>
#include <QTransform>

using namespace Jumpers;

namespace {

// Colour given to the TRadioPanel parent; in jsOpen the picture's top-left corner is expected to
// show it.
constexpr TColor panelColor = 0x403020;
// Plain RGB values for the spot checks; the tests expect the base fill 0x808080 to read as grey
// and the cap fill 0x000080 to read as maroon in a grab.
const QRgb black = qRgb(0, 0, 0), grey = qRgb(128, 128, 128), maroon = qRgb(128, 0, 0),
           yellow = qRgb(255, 255, 0);

// The default picture, 43 x 18 lying, from the figures worked out by hand.
QImage expectedLying(TJumperState state, Vcl::TControlBorderStyle border, const QPalette &palette)
{
    // RGB32 is the format picture converts grabs to, so QCOMPARE compares images of the same
    // format.
    QImage image(43, 18, QImage::Format_RGB32);
    // Drawing with the jumper's own palette lets any palette-dependent colour resolve the same way
    // on both sides of the comparison.
    Canvas c(image, palette);
    c.pen().color = panelColor;
    c.brush().color = panelColor;
    // Background first, covering the whole frame so none of the image's uninitialised contents
    // remain.
    c.Rectangle(0, 0, 43, 18);
    // With bsNone the base is outlined in its own grey, so the outline merges with the fill; the
    // spot checks' baseOutline follows the same choice.
    c.pen().color = Vcl::TControlBorderStyle(border) == Vcl::TControlBorderStyle::bsSingle ? clBlack : 0x808080;
    c.brush().color = 0x808080;
    // The base is inset by one pixel, so in jsOpen column 0 stays background while the spot checks
    // find the outline at columns 1 and 41.
    c.RoundRect(1, 1, 42, 17, 9, 9);
    c.pen().color = clBlack;
    c.brush().color = 0x000080;
    // jsOpen draws no cap; each cap spans the full height and 27 columns (0 to 26, or 15 to 42),
    // is drawn over the base, and its black pen outlines it whatever the border style.
    if (state == jsLeft)
        c.Rectangle(0, 0, 27, 18);
    else if (state == jsRight)
        c.Rectangle(15, 0, 43, 18);
    // Pins come last with no pen, so they stay visible on top of a cap; the checks find their
    // centres at columns 9, 20 and 32 of row 8.
    c.pen().style = Canvas::psClear;
    c.brush().color = 0x00FFFF;
    c.Ellipse(7, 6, 13, 12);
    c.Ellipse(18, 6, 24, 12);
    c.Ellipse(30, 6, 36, 12);
    return image;
}

// Renders the widget without showing it and normalises the result to RGB32 to match expectedLying.
QImage picture(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A jumper on a coloured TRadioPanel; the panel is its Qt parent and deletes it.
struct OnPanel
{
    TRadioPanel panel;
    TThreeJumper *jumper = new TThreeJumper(&panel);
    OnPanel() { panel.setColor(panelColor); }
};

} // namespace

class TestTThreeJumper : public QObject
{
    Q_OBJECT

private slots:
    void shouldStartWithTheDefaultsAndStoredOrder();
    void shouldDrawTheWorkedFigures_data();
    void shouldDrawTheWorkedFigures();
    void shouldTurnThePicture_data();
    void shouldTurnThePicture();
    void shouldExchangeSizeOnlyForTheOtherPair();
    void shouldCycleOnClicks_data();
    void shouldCycleOnClicks();
    void shouldCountBothClicksOfADoubleClick();
    void shouldRefuseOpenWithoutAllowOpen();
    void shouldIgnoreClicksWhenDisabledButDrawTheSame();
};

// propertyOffset skips the inherited QWidget properties, so only TThreeJumper's own names are
// listed, in declaration order.
void TestTThreeJumper::shouldStartWithTheDefaultsAndStoredOrder()
{
    TThreeJumper j;
    QCOMPARE(j.size(), QSize(43, 18));
    QCOMPARE(j.jumperState(), jsOpen);
    QCOMPARE(j.allowOpen(), true);
    QCOMPARE(j.orientation(), otUp);
    QCOMPARE(j.borderStyle(), Vcl::TControlBorderStyle::bsSingle);

    const QMetaObject *mo = &TThreeJumper::staticMetaObject;
    QStringList names;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        names << QString::fromLatin1(mo->property(i).name());
    // AllowOpen sits after BorderStyle and OnClick comes last, after the mouse events.
    QCOMPARE(names, (QStringList{"JumperState", "BaseColor", "PinColor", "JumperColor", "Orientation",
                                 "BorderStyle", "AllowOpen", "Constraints", "OnMouseDown", "OnMouseMove",
                                 "OnMouseUp", "OnClick"}));
    const QMetaProperty state = mo->property(mo->indexOfProperty("JumperState"));
    QVERIFY(state.isEnumType());
    // Enum values must map from their names, as a description stores them.
    QCOMPARE(state.enumerator().keyToValue("jsRight"), int(jsRight));
}

// Every state with each of the two border styles: six rows.
void TestTThreeJumper::shouldDrawTheWorkedFigures_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("border");
    QTest::newRow("jsOpen") << int(jsOpen) << int(Vcl::TControlBorderStyle::bsSingle);
    QTest::newRow("jsLeft") << int(jsLeft) << int(Vcl::TControlBorderStyle::bsSingle);
    QTest::newRow("jsRight") << int(jsRight) << int(Vcl::TControlBorderStyle::bsSingle);
    QTest::newRow("jsOpen, bsNone") << int(jsOpen) << int(Vcl::TControlBorderStyle::bsNone);
    QTest::newRow("jsLeft, bsNone") << int(jsLeft) << int(Vcl::TControlBorderStyle::bsNone);
    QTest::newRow("jsRight, bsNone") << int(jsRight) << int(Vcl::TControlBorderStyle::bsNone);
}

// The full-image comparison shows that the widget matches expectedLying; the hand-read spot checks
// then catch a mistake that both drawings might share.
void TestTThreeJumper::shouldDrawTheWorkedFigures()
{
    QFETCH(int, state);
    QFETCH(int, border);
    OnPanel p;
    p.jumper->setJumperState(TJumperState(state));
    p.jumper->setBorderStyle(Vcl::TControlBorderStyle(border));
    const QImage image = picture(p.jumper);
    QCOMPARE(image, expectedLying(TJumperState(state), Vcl::TControlBorderStyle(border), p.jumper->palette()));

    // Spot checks read off the figures by hand.
    const QRgb baseOutline = Vcl::TControlBorderStyle(border) == Vcl::TControlBorderStyle::bsSingle ? black : grey;
    QCOMPARE(image.pixel(9, 8), yellow); // the three pins' centres
    QCOMPARE(image.pixel(20, 8), yellow);
    QCOMPARE(image.pixel(32, 8), yellow);
    switch (state) {
    case jsOpen:
        QCOMPARE(image.pixel(0, 0), toQColor(panelColor, p.jumper->palette()).rgb());
        QCOMPARE(image.pixel(1, 9), baseOutline);
        QCOMPARE(image.pixel(41, 9), baseOutline);
        QCOMPARE(image.pixel(15, 9), grey);
        break;
    case jsLeft: // columns 0 to 26, outlined in black whatever the border style
        QCOMPARE(image.pixel(0, 0), black);
        QCOMPARE(image.pixel(26, 9), black);
        QCOMPARE(image.pixel(15, 9), maroon);
        // Column 27 is the first past the jsLeft cap and shows the base fill.
        QCOMPARE(image.pixel(27, 9), grey);
        QCOMPARE(image.pixel(41, 9), baseOutline);
        break;
    case jsRight: // columns 15 to 42
        // The jsRight cap starts at column 15, and its black outline reaches the bottom-right
        // corner, 42,17.
        QCOMPARE(image.pixel(15, 9), black);
        QCOMPARE(image.pixel(42, 17), black);
        QCOMPARE(image.pixel(26, 9), maroon);
        QCOMPARE(image.pixel(14, 9), grey);
        QCOMPARE(image.pixel(1, 9), baseOutline);
        break;
    }
}

// The jsLeft cap, at the frame's left end, shows at the bottom with otLeft, at the top with
// otRight, on the right with otDown.
void TestTThreeJumper::shouldTurnThePicture_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QPoint>("capPixel");
    QTest::addColumn<QPoint>("basePixel");
    // Each row gives the rotation of the lying picture and two pixels. For otDown, 180 degrees
    // maps 40,15 back to 2,2 inside the cap, and 6,9 back to 36,8 on the base just right of the
    // third pin.
    QTest::newRow("otDown") << int(otDown) << 180 << QPoint(40, 15) << QPoint(6, 9);
    QTest::newRow("otLeft") << int(otLeft) << -90 << QPoint(2, 40) << QPoint(9, 6);
    QTest::newRow("otRight") << int(otRight) << 90 << QPoint(15, 2) << QPoint(8, 36);
}

void TestTThreeJumper::shouldTurnThePicture()
{
    QFETCH(int, orientation);
    QFETCH(int, degrees);
    QFETCH(QPoint, capPixel);
    QFETCH(QPoint, basePixel);
    OnPanel p;
    // A vertical jumper is resized to the standing 18 x 43 first, the size the lying picture has
    // once turned by 90 degrees.
    if (isVertical(TOrientationType(orientation)))
        p.jumper->resize(18, 43);
    p.jumper->setOrientation(TOrientationType(orientation));
    p.jumper->setJumperState(jsLeft);
    const QImage image = picture(p.jumper);
    QCOMPARE(image, expectedLying(jsLeft, Vcl::TControlBorderStyle::bsSingle, p.jumper->palette()).transformed(QTransform().rotate(degrees)));
    QCOMPARE(image.pixel(capPixel), maroon);
    QCOMPARE(image.pixel(basePixel), grey); // the far end has no cap
}

// The jumper is shown and painted once before any orientation change. otDown stays on the lying
// axis and must keep 43 x 18, while otRight crosses to the other axis and must swap width and
// height.
void TestTThreeJumper::shouldExchangeSizeOnlyForTheOtherPair()
{
    QWidget parent;
    parent.resize(100, 100);
    auto *j = new TThreeJumper(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Polls until a grab of the lying size is available.
    QTRY_COMPARE(picture(j).size(), QSize(43, 18)); // painted once

    struct : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Counts paint events without consuming them, so the jumper still paints.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    j->installEventFilter(&counter);
    j->setOrientation(otDown); // same pair: turned half round, never resized
    // Waiting for a paint first shows that no resize happens at paint time either.
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(j->size(), QSize(43, 18));
    j->setOrientation(otRight);
    // Polled, so the swap may come at a later paint rather than inside setOrientation.
    QTRY_COMPARE(j->size(), QSize(18, 43));
}

// Each row gives AllowOpen, the state read right after setAllowOpen, and the state seen after each
// click. With opening allowed, clicks run jsOpen, jsLeft, jsRight, jsOpen. Without it, a fresh
// jumper starts at jsLeft and clicks alternate jsRight and jsLeft.
void TestTThreeJumper::shouldCycleOnClicks_data()
{
    QTest::addColumn<bool>("allowOpen");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("states");
    QTest::newRow("with open") << true << int(jsOpen)
                               << QList<int>{jsLeft, jsRight, jsOpen, jsLeft};
    QTest::newRow("without open") << false << int(jsLeft) << QList<int>{jsRight, jsLeft, jsRight};
}

void TestTThreeJumper::shouldCycleOnClicks()
{
    QFETCH(bool, allowOpen);
    QFETCH(int, start);
    QFETCH(QList<int>, states);
    QWidget parent;
    auto *j = new TThreeJumper(&parent);
    j->setAllowOpen(allowOpen);
    QCOMPARE(int(j->jumperState()), start);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QList<int> seen;
    // The handler runs after the click has moved the state on, so seen lists the new states.
    j->setOnClick([&](QObject *sender) {
        QCOMPARE(sender, j);
        seen << j->jumperState(); // already moved on
    });
    for (int i = 0; i < states.size(); ++i)
        QTest::mouseClick(j, Qt::LeftButton, {}, QPoint(20, 9));
    QCOMPARE(seen, states);
}

// From jsOpen, press, release, double-click and release must end at jsRight: the double-click
// event counts as a second press, giving two steps.
void TestTThreeJumper::shouldCountBothClicksOfADoubleClick()
{
    QWidget parent;
    auto *j = new TThreeJumper(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // What a window system delivers for a double click: the second press comes as a
    // double-click event.
    const QPointF at(20, 9);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // buttons holds LeftButton for the press and the double-click, and NoButton on release, as
        // Qt reports them.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, j->mapToGlobal(at), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers each event at once and in order, without QTest synthesising its own
        // double-click.
        QApplication::sendEvent(j, &event);
    }
    QCOMPARE(j->jumperState(), jsRight);
}

// Works on a jumper that is never shown, so these rules hold in the setters without any painting.
void TestTThreeJumper::shouldRefuseOpenWithoutAllowOpen()
{
    TThreeJumper j;
    int clicks = 0;
    j.setOnClick([&](QObject *) { ++clicks; });
    j.setJumperState(jsRight);
    // Turning AllowOpen off moves the state only out of jsOpen; jsRight stays.
    j.setAllowOpen(false);
    QCOMPARE(j.jumperState(), jsRight); // off in jsRight keeps jsRight
    // While AllowOpen is false, a request for jsOpen leaves the state unchanged.
    j.setJumperState(jsOpen);
    QCOMPARE(j.jumperState(), jsRight); // dropped silently
    j.setAllowOpen(true);
    j.setJumperState(jsLeft);
    // Turning AllowOpen off and on again leaves jsLeft as it was.
    j.setAllowOpen(false);
    j.setAllowOpen(true);
    QCOMPARE(j.jumperState(), jsLeft);

    TThreeJumper fresh; // a description storing AllowOpen false and no state
    fresh.setAllowOpen(false);
    QCOMPARE(fresh.jumperState(), jsLeft);
    fresh.setAllowOpen(true); // turning it on never restores jsOpen
    QCOMPARE(fresh.jumperState(), jsLeft);
    QCOMPARE(clicks, 0); // nothing set in code raises OnClick
}

// A disabled jumper must keep jsOpen after a click, and its grab must equal the enabled grab, so
// no greyed look is drawn.
void TestTThreeJumper::shouldIgnoreClicksWhenDisabledButDrawTheSame()
{
    QWidget parent;
    auto *j = new TThreeJumper(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QImage enabled = picture(j);
    j->setEnabled(false);
    QTest::mouseClick(j, Qt::LeftButton, {}, QPoint(20, 9));
    QCOMPARE(j->jumperState(), jsOpen);
    QCOMPARE(picture(j), enabled);
}

QTEST_MAIN(TestTThreeJumper)
#include "tst_TThreeJumper.moc"
