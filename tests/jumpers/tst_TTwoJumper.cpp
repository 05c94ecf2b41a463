/*
 * Checks TTwoJumper the same way: expectedLying redraws the 34 x 18 lying picture in its open or
 * closed form, and tests compare grabbed images and single pixels with it. PaintCounter counts
 * paint events through an event filter, so tests can tell whether and when the jumper repainted.
 * Further tests cover the published property order and enum names, the rule that only a parent of
 * class TRadioPanel itself lends its colour, and the timing of the width and height swap. The rest
 * check click toggling with OnClick raised afterwards and that setters repaint only on a real
 * change.
 */
#include "Canvas.h"
#include "TRadioPanel.h"
#include "TTwoJumper.h"

#include <QMetaProperty>
#include <QTest>
#include <QTransform>

using namespace Jumpers;

namespace {

// Known panel colour; rgb converts it to the QRgb the grab is expected to show.
constexpr TColor panelColor = 0x403020;

// Resolves a TColor through the widget's palette, as toQColor does for the drawings.
QRgb rgb(TColor c, const QWidget *w) { return toQColor(c, w->palette()).rgb(); }

// The default picture, 34 x 18 lying, drawn with the figures worked out by hand.
QImage expectedLying(bool closed, Vcl::TControlBorderStyle border, TColor background, const QPalette &palette)
{
    QImage image(34, 18, QImage::Format_RGB32);
    Canvas c(image, palette);
    c.pen().color = background;
    c.brush().color = background;
    c.Rectangle(0, 0, 34, 18);
    // Closed: a full-frame cap covers even the corners, outlined in black for bsSingle and
    // otherwise in its own colour. Open: an inset rounded base leaves the panel colour at the
    // corners and on the bottom row.
    if (closed) {
        c.pen().color = Vcl::TControlBorderStyle(border) == Vcl::TControlBorderStyle::bsSingle ? clBlack : 0x000080;
        c.brush().color = 0x000080;
        c.Rectangle(0, 0, 34, 18);
    } else {
        c.pen().color = Vcl::TControlBorderStyle(border) == Vcl::TControlBorderStyle::bsSingle ? clBlack : 0x808080;
        c.brush().color = 0x808080;
        c.RoundRect(1, 1, 33, 17, 9, 9);
    }
    // With a clear pen, per the spot checks, the first pin's 8..14 box fills only columns 8 to 12
    // and leaves its corner at 8,6 unpainted.
    c.pen().style = Canvas::psClear;
    c.brush().color = 0x00FFFF;
    c.Ellipse(8, 6, 14, 12);
    c.Ellipse(20, 6, 26, 12);
    return image;
}

QImage picture(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Installs itself as an event filter in its constructor and counts Paint events; returning false
// lets painting go on.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Q_OBJECT gives this subclass its own class name, so it is a TRadioPanel only by inheritance.
class DerivedPanel : public TRadioPanel
{
    Q_OBJECT
};

} // namespace

class TestTTwoJumper : public QObject
{
    Q_OBJECT

private slots:
    void shouldStartWithTheDefaults();
    void shouldPublishPropertiesInStoredOrder();
    void shouldDrawTheWorkedFigures_data();
    void shouldDrawTheWorkedFigures();
    void shouldTakeButtonFaceOnOtherParents_data();
    void shouldTakeButtonFaceOnOtherParents();
    void shouldTurnThePicture_data();
    void shouldTurnThePicture();
    void shouldExchangeSizeAtTheNextPaintAfterTheFirst();
    void shouldKeepTheStoredSizeWhenSetBeforeTheFirstPaint();
    void shouldToggleOnAClickAndRaiseOnClickAfterwards();
    void shouldIgnoreClicksWhenDisabledButDrawTheSame();
    void shouldRepaintOnlyOnAChange();
};

void TestTTwoJumper::shouldStartWithTheDefaults()
{
    TTwoJumper j;
    QCOMPARE(j.size(), QSize(34, 18));
    QCOMPARE(j.closed(), false);
    QCOMPARE(j.orientation(), otUp);
    QCOMPARE(j.baseColor(), TColor(0x808080));
    QCOMPARE(j.pinColor(), TColor(0x00FFFF));
    QCOMPARE(j.jumperColor(), TColor(0x000080));
    QCOMPARE(j.borderStyle(), Vcl::TControlBorderStyle::bsSingle);
}

// A description sets these by name in this order, with enumeration values by name.
void TestTTwoJumper::shouldPublishPropertiesInStoredOrder()
{
    // propertyOffset starts at TTwoJumper's own properties, so inherited ones are skipped.
    const QMetaObject *mo = &TTwoJumper::staticMetaObject;
    QStringList names;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        names << QString::fromLatin1(mo->property(i).name());
    // Here OnClick follows BorderStyle and comes before Constraints and the mouse events.
    QCOMPARE(names, (QStringList{"Closed", "BaseColor", "PinColor", "JumperColor", "Orientation",
                                 "BorderStyle", "OnClick", "Constraints", "OnMouseDown", "OnMouseMove",
                                 "OnMouseUp"}));
    TTwoJumper j;
    const QMetaProperty orientation = mo->property(mo->indexOfProperty("Orientation"));
    QVERIFY(orientation.isEnumType());
    QCOMPARE(orientation.enumerator().keyToValue("otLeft"), int(otLeft));
    // Writing an enum through the meta-property must succeed and reach the setter.
    QVERIFY(orientation.write(&j, QVariant::fromValue(otRight)));
    QCOMPARE(j.orientation(), otRight);
    const QMetaProperty border = mo->property(mo->indexOfProperty("BorderStyle"));
    QCOMPARE(border.enumerator().keyToValue("bsNone"), int(Vcl::TControlBorderStyle::bsNone));
}

void TestTTwoJumper::shouldDrawTheWorkedFigures_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("border");
    QTest::newRow("open") << false << int(Vcl::TControlBorderStyle::bsSingle);
    QTest::newRow("closed") << true << int(Vcl::TControlBorderStyle::bsSingle);
    QTest::newRow("open, bsNone") << false << int(Vcl::TControlBorderStyle::bsNone);
    QTest::newRow("closed, bsNone") << true << int(Vcl::TControlBorderStyle::bsNone);
}

void TestTTwoJumper::shouldDrawTheWorkedFigures()
{
    QFETCH(bool, closed);
    QFETCH(int, border);
    TRadioPanel panel;
    panel.setColor(panelColor);
    // The panel owns the jumper, which is grabbed without being shown.
    auto *j = new TTwoJumper(&panel);
    j->setClosed(closed);
    j->setBorderStyle(Vcl::TControlBorderStyle(border));
    const QImage image = picture(j);
    QCOMPARE(image, expectedLying(closed, Vcl::TControlBorderStyle(border), panelColor, j->palette()));

    // Spot checks read off the figures by hand.
    const QRgb yellow = qRgb(255, 255, 0), grey = qRgb(128, 128, 128), maroon = qRgb(128, 0, 0);
    // With bsSingle the edge is black; with bsNone it takes the fill it surrounds: maroon when
    // closed, grey when open.
    const QRgb outline = Vcl::TControlBorderStyle(border) == Vcl::TControlBorderStyle::bsSingle ? qRgb(0, 0, 0) : closed ? maroon : grey;
    QCOMPARE(image.pixel(10, 8), yellow); // pins' centres
    QCOMPARE(image.pixel(22, 8), yellow);
    QCOMPARE(image.pixel(12, 8), yellow); // the clear-pen pin ends at column 12 ...
    QCOMPARE(image.pixel(13, 8), closed ? maroon : grey); // ... not 13
    QCOMPARE(image.pixel(8, 6), closed ? maroon : grey);  // the pin's corner is cut
    QCOMPARE(image.pixel(16, 9), closed ? maroon : grey);
    if (closed) {
        QCOMPARE(image.pixel(0, 0), outline);
        QCOMPARE(image.pixel(33, 17), outline);
        QCOMPARE(image.pixel(1, 1), maroon);
    } else {
        QCOMPARE(image.pixel(0, 0), rgb(panelColor, j));
        QCOMPARE(image.pixel(1, 1), rgb(panelColor, j)); // rounded corner
        QCOMPARE(image.pixel(1, 9), outline);
        QCOMPARE(image.pixel(32, 9), outline);
        // Rows 1 and 16 are the rounded base's top and bottom edges; row 17 lies outside the base.
        QCOMPARE(image.pixel(16, 1), outline);
        QCOMPARE(image.pixel(16, 16), outline);
        QCOMPARE(image.pixel(16, 17), rgb(panelColor, j));
    }
}

// Only a parent of exactly the class TRadioPanel lends its colour.
void TestTTwoJumper::shouldTakeButtonFaceOnOtherParents_data()
{
    QTest::addColumn<QString>("parentKind");
    QTest::newRow("plain widget") << "widget";
    QTest::newRow("class derived from TRadioPanel") << "derived";
}

// Both a plain QWidget and a DerivedPanel given panelColor must yield a clBtnFace background.
void TestTTwoJumper::shouldTakeButtonFaceOnOtherParents()
{
    QFETCH(QString, parentKind);
    QWidget widget;
    DerivedPanel derived;
    derived.setColor(panelColor);
    QWidget *parent = parentKind == "widget" ? &widget : static_cast<QWidget *>(&derived);
    auto *j = new TTwoJumper(parent);
    QCOMPARE(picture(j), expectedLying(false, Vcl::TControlBorderStyle::bsSingle, clBtnFace, j->palette()));
}

// Each orientation shows the lying picture turned: otLeft counter-clockwise (left end at
// the bottom), otRight clockwise, otDown half round.
void TestTTwoJumper::shouldTurnThePicture_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("degrees");
    QTest::newRow("otDown") << int(otDown) << 180;
    QTest::newRow("otLeft") << int(otLeft) << -90;
    QTest::newRow("otRight") << int(otRight) << 90;
}

// Vertical orientations are given the standing 18 x 34 first, and that size must stay unchanged
// afterwards, with no second swap.
void TestTTwoJumper::shouldTurnThePicture()
{
    QFETCH(int, orientation);
    QFETCH(int, degrees);
    TRadioPanel panel;
    panel.setColor(panelColor);
    auto *j = new TTwoJumper(&panel);
    if (isVertical(TOrientationType(orientation)))
        j->resize(18, 34); // as a description stores a standing jumper
    j->setOrientation(TOrientationType(orientation));
    const QImage lying = expectedLying(false, Vcl::TControlBorderStyle::bsSingle, panelColor, j->palette());
    QCOMPARE(picture(j), lying.transformed(QTransform().rotate(degrees)));
    QCOMPARE(j->size(), isVertical(TOrientationType(orientation)) ? QSize(18, 34) : QSize(34, 18));
}

// After the first paint, a change to the other axis does nothing until the next paint, which swaps
// to 18 x 34. A change on the same axis only repaints. Crossing to the other axis and back before
// a paint leaves the size as it was.
void TestTTwoJumper::shouldExchangeSizeAtTheNextPaintAfterTheFirst()
{
    QWidget parent;
    parent.resize(100, 100);
    auto *j = new TTwoJumper(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    PaintCounter counter(j);
    QTRY_VERIFY(picture(j).size() == QSize(34, 18)); // painted once

    j->setOrientation(otLeft);
    QCOMPARE(j->size(), QSize(34, 18)); // nothing before the paint
    QTRY_COMPARE(j->size(), QSize(18, 34));
    // The turned picture shows clBtnFace because the parent is a plain QWidget.
    QTRY_COMPARE(picture(j), expectedLying(false, Vcl::TControlBorderStyle::bsSingle, clBtnFace, j->palette())
                                 .transformed(QTransform().rotate(-90)));

    j->setOrientation(otRight); // same pair: turned, never resized
    const int before = counter.paints;
    QTRY_VERIFY(counter.paints > before);
    QCOMPARE(j->size(), QSize(18, 34));

    j->setOrientation(otUp); // there and back before a paint
    j->setOrientation(otLeft);
    const int again = counter.paints;
    QTRY_VERIFY(counter.paints > again);
    QCOMPARE(j->size(), QSize(18, 34));
}

// The orientation is set before the jumper has ever painted: the 18 x 34 given by resize is kept,
// and no swap waits for a later paint.
void TestTTwoJumper::shouldKeepTheStoredSizeWhenSetBeforeTheFirstPaint()
{
    QWidget parent;
    parent.resize(100, 100);
    auto *j = new TTwoJumper(&parent);
    j->resize(18, 34);
    j->setOrientation(otLeft);
    PaintCounter counter(j);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(j->size(), QSize(18, 34));
    // Nothing stays pending: a later repaint keeps the size too.
    j->update();
    const int before = counter.paints;
    QTRY_VERIFY(counter.paints > before);
    QCOMPARE(j->size(), QSize(18, 34));
}

// OnClick reads the state after toggling: two clicks at different points and then Click() give
// closed, open, closed.
void TestTTwoJumper::shouldToggleOnAClickAndRaiseOnClickAfterwards()
{
    QWidget parent;
    auto *j = new TTwoJumper(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QList<bool> seen;
    j->setOnClick([&](QObject *sender) {
        QCOMPARE(sender, j);
        seen << j->closed();
    });
    QTest::mouseClick(j, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(j, Qt::LeftButton, {}, QPoint(30, 15));
    // Click() toggles and raises OnClick just as a real click does.
    j->Click();
    QCOMPARE(seen, (QList<bool>{true, false, true}));

    // Assigning in code raises nothing; a press that ends outside is no click.
    j->setClosed(false);
    // 50,5 lies outside the 34-wide jumper, so this press and release is no click; the
    // right-button click below toggles nothing either.
    QTest::mousePress(j, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(j, Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mouseClick(j, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(seen.size(), 3);
    QCOMPARE(j->closed(), false);
}

void TestTTwoJumper::shouldIgnoreClicksWhenDisabledButDrawTheSame()
{
    QWidget parent;
    auto *j = new TTwoJumper(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QImage enabled = picture(j);
    int clicks = 0;
    j->setOnClick([&](QObject *) { ++clicks; });
    // Disabled before the click, so neither the state nor the click count may change.
    j->setEnabled(false);
    QTest::mouseClick(j, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 0);
    QCOMPARE(j->closed(), false);
    QCOMPARE(picture(j), enabled);
}

// Setters given the value already held must not schedule a paint, while a changed pin colour must
// schedule exactly one.
void TestTTwoJumper::shouldRepaintOnlyOnAChange()
{
    QWidget parent;
    parent.resize(100, 60);
    auto *j = new TTwoJumper(&parent);
    // A sibling whose paint shows that the window has flushed every pending update.
    auto *sentinel = new QWidget(&parent);
    sentinel->setGeometry(50, 0, 10, 10);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    PaintCounter counter(j), sentinelCounter(sentinel);
    const auto flush = [&] {
        const int before = sentinelCounter.paints;
        sentinel->update();
        QTRY_VERIFY(sentinelCounter.paints > before);
    };
    flush();
    // Reset after the first flush so paints from showing the window are not counted.
    counter.paints = 0;
    j->setClosed(false);
    // Each value equals the default checked in shouldStartWithTheDefaults.
    j->setBaseColor(0x808080);
    j->setOrientation(otUp);
    j->setBorderStyle(Vcl::TControlBorderStyle::bsSingle);
    flush();
    QCOMPARE(counter.paints, 0);
    j->setPinColor(0x0000FF);
    flush();
    QCOMPARE(counter.paints, 1);
}

QTEST_MAIN(TestTTwoJumper)
#include "tst_TTwoJumper.moc"
