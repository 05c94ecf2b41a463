/*
 * Checks RingBlend: the ring colour and the rest, lit and glow strengths StyleOf gives each
 * highlight type, and how Blend lays that ring over a background into three images of the same
 * size. Each data function feeds rows to the test of the same name, which fetches the columns in
 * the order they were added. Pixel rows place the ring by its radius, measured against each
 * half-axis: at x = 4 of a 65-pixel-wide circle, the distance from the centre 32 is 28, and 28 /
 * 32 = 0.875, the radius of the ring line.
 */
#include "BoardFixture.h"
#include "RingBlend.h"

#include <QTest>

using namespace BoardFixture;
using BoardView::THighlightType;

namespace {

// Picks one of the three images Blend returns; the data rows store it in an int column, so the
// value goes through int and back.
enum Shown { Rest, Lit, Glow };

// Any value other than Rest or Lit gives the glow image.
const QImage &imageOf(const RingBlend::RingImages &images, int which)
{
    return which == Rest ? images.rest : which == Lit ? images.lit : images.glow;
}

} // namespace

class tst_RingBlend : public QObject
{
    Q_OBJECT

private slots:
    void shouldGiveEachKindItsRing_data();
    void shouldGiveEachKindItsRing();
    void shouldBlendTheRingPixels_data();
    void shouldBlendTheRingPixels();
    void shouldKeepTheBackgroundUnderTinyCircles_data();
    void shouldKeepTheBackgroundUnderTinyCircles();
    void shouldGiveEachImageItsOwnPixels();
};

void tst_RingBlend::shouldGiveEachKindItsRing_data()
{
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<float>("rest");
    QTest::addColumn<float>("lit");
    QTest::addColumn<float>("glow");
    QTest::newRow("options blue, fainter at rest") << BoardView::htOptions << 0xFF0000u << 0.25f << 0.5f << 1.0f;
    QTest::newRow("settings yellow") << BoardView::htSettings << 0x00FFFFu << 0.5f << 0.75f << 1.0f;
    QTest::newRow("calibration red") << BoardView::htCalibration << 0x0000FFu << 0.5f << 0.75f << 1.0f;
}

void tst_RingBlend::shouldGiveEachKindItsRing()
{
    QFETCH(THighlightType, type);
    QFETCH(uint, colour);
    QFETCH(float, rest);
    QFETCH(float, lit);
    QFETCH(float, glow);
    const RingBlend::RingStyle style = RingBlend::StyleOf(type);
    // The colour is compared as a uint, so style.color must convert to exactly the packed value in
    // the row.
    QCOMPARE(uint(style.color), colour);
    QCOMPARE(style.rest, rest);
    QCOMPARE(style.lit, lit);
    QCOMPARE(style.glow, glow);
}

// The ring blended over a plain background, pixel by pixel, in all three images.
void tst_RingBlend::shouldBlendTheRingPixels_data()
{
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("image");
    QTest::addColumn<QColor>("expected");
    // The yellow helper fixes the settings type, a black background and a 65 x 65 circle, whose
    // centre is (32, 32) and whose half-width is 32.
    const QColor black(0, 0, 0), white(255, 255, 255);
    const QSize round(65, 65);
    const auto yellow = [&](const char *name, QPoint p, int image, QColor c) {
        QTest::newRow(name) << BoardView::htSettings << black << round << p << image << c;
    };
    yellow("yellow centre rest", {32, 32}, Rest, QColor(20, 20, 0));
    yellow("yellow centre lit", {32, 32}, Lit, QColor(31, 31, 0));
    yellow("yellow centre glow", {32, 32}, Glow, QColor(41, 41, 0));
    // On the ring line the rest strength 0.5 gives 255 x 0.5 = 127.5, which must come out as 128;
    // lit gives 255 x 0.75 = 191.25, so 191.
    yellow("yellow ring line rest, 127.5 to even", {4, 32}, Rest, QColor(128, 128, 0));
    yellow("yellow ring line lit", {4, 32}, Lit, QColor(191, 191, 0));
    yellow("yellow ring line glow is white", {4, 32}, Glow, QColor(255, 255, 255));
    // At x = 6 the radius is (32 - 6) / 32 = 0.8125, inside the ring line, so rest and lit are
    // dimmer than on the line, while glow still reaches the full ring colour.
    yellow("yellow radius 0.8125 rest", {6, 32}, Rest, QColor(64, 64, 0));
    yellow("yellow radius 0.8125 lit", {6, 32}, Lit, QColor(96, 96, 0));
    yellow("yellow radius 0.8125 glow is ring colour", {6, 32}, Glow, QColor(255, 255, 0));
    // Column 0 lies on the ellipse itself (radius 1), and the corners lie beyond it, so the
    // background stays black in every image.
    yellow("yellow edge rest", {0, 32}, Rest, black);
    yellow("yellow edge lit", {0, 32}, Lit, black);
    yellow("yellow edge glow", {0, 32}, Glow, black);
    yellow("corner top-left glow", {0, 0}, Glow, black);
    yellow("corner bottom-right glow", {64, 64}, Glow, black);
    // Over white the blue ring lowers red and green and keeps blue at 255, more so as the strength
    // rises from rest to glow.
    QTest::newRow("blue centre rest") << BoardView::htOptions << white << round << QPoint(32, 32) << int(Rest)
                                      << QColor(245, 245, 255);
    QTest::newRow("blue centre lit") << BoardView::htOptions << white << round << QPoint(32, 32) << int(Lit)
                                     << QColor(235, 235, 255);
    QTest::newRow("blue centre glow") << BoardView::htOptions << white << round << QPoint(32, 32) << int(Glow)
                                      << QColor(214, 214, 255);
    QTest::newRow("red centre rest") << BoardView::htCalibration << black << round << QPoint(32, 32) << int(Rest)
                                     << QColor(20, 0, 0);
    // A tall ellipse has its ring line 2 pixels from the side and 12 from the top ...
    const QSize tall(33, 193);
    // For 33 x 193 the half-axes are 16 and 96: (16 - 2) / 16 and (96 - 12) / 96 are both 0.875,
    // so each axis scales the ring on its own.
    QTest::newRow("tall ring line at the side") << BoardView::htSettings << black << tall << QPoint(2, 96)
                                                << int(Rest) << QColor(128, 128, 0);
    QTest::newRow("tall ring line at the top") << BoardView::htSettings << black << tall << QPoint(16, 12)
                                               << int(Rest) << QColor(128, 128, 0);
    // (2, 12) combines both offsets and so lies outside the ellipse, where black is kept.
    QTest::newRow("tall outside near the top") << BoardView::htSettings << black << tall << QPoint(2, 12)
                                               << int(Rest) << black;
    // ... a wide one the other way round.
    const QSize wide(41, 25);
    // For 41 x 25 the half-axes are 20 and 12: (20 - 2) / 20 = 0.9 and (12 - 2) / 12 = 5/6.
    QTest::newRow("wide radius 0.9 at the side") << BoardView::htSettings << black << wide << QPoint(2, 12)
                                                 << int(Rest) << QColor(102, 102, 0);
    QTest::newRow("wide radius 5/6 at the top") << BoardView::htSettings << black << wide << QPoint(20, 2)
                                                << int(Rest) << QColor(85, 85, 0);
    QTest::newRow("wide corner") << BoardView::htSettings << black << wide << QPoint(40, 0) << int(Lit) << black;
}

void tst_RingBlend::shouldBlendTheRingPixels()
{
    QFETCH(THighlightType, type);
    QFETCH(QColor, background);
    QFETCH(QSize, size);
    QFETCH(QPoint, pixel);
    QFETCH(int, image);
    QFETCH(QColor, expected);
    // Every image must keep the background's size and come out as RGB32.
    const RingBlend::RingImages images =
        RingBlend::Blend(solidImage(size.width(), size.height(), background), RingBlend::StyleOf(type));
    const QImage &rendered = imageOf(images, image);
    QCOMPARE(rendered.size(), size);
    QCOMPARE(rendered.format(), QImage::Format_RGB32);
    QCOMPARE(QColor(rendered.pixel(pixel)), expected);
}

// Sizes too small to hold any pixel inside the ellipse, including an empty image.
void tst_RingBlend::shouldKeepTheBackgroundUnderTinyCircles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel wide") << QSize(1, 65);
    QTest::newRow("one pixel high") << QSize(65, 1);
    QTest::newRow("no pixels") << QSize(0, 0);
    QTest::newRow("two by two") << QSize(2, 2);
}

void tst_RingBlend::shouldKeepTheBackgroundUnderTinyCircles()
{
    QFETCH(QSize, size);
    const RingBlend::RingImages images = RingBlend::Blend(solidImage(size.width(), size.height(), Qt::black),
                                                          RingBlend::StyleOf(BoardView::htSettings));
    // The size is checked first, so the 0 x 0 row, which runs no loop, still proves Blend returns
    // an empty image.
    QCOMPARE(images.glow.size(), size);
    // At 2 x 2 every pixel is a corner of the rectangle, on or beyond the ellipse.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(images.glow.pixel(x, y), qRgb(0, 0, 0));
}

// The background stays as it was, in any format, and the three images do not share pixels.
void tst_RingBlend::shouldGiveEachImageItsOwnPixels()
{
    // Converting to ARGB32 tests an input format other than the RGB32 output, and the copy records
    // the background for comparing after Blend.
    QImage background = solidImage(33, 33, QColor(90, 90, 90)).convertToFormat(QImage::Format_ARGB32);
    const QImage before = background.copy();
    RingBlend::RingImages images = RingBlend::Blend(background, RingBlend::StyleOf(BoardView::htCalibration));
    QCOMPARE(background, before);
    for (const QImage *image : {&images.rest, &images.lit, &images.glow})
        QCOMPARE(image->format(), QImage::Format_RGB32);
    const QRgb litCentre = images.lit.pixel(16, 16);
    const QRgb glowCentre = images.glow.pixel(16, 16);
    // The three centres must differ first, or the writes below could not reveal any sharing.
    QVERIFY(images.rest.pixel(16, 16) != litCentre && litCentre != glowCentre);
    // Writing into rest must leave lit and glow unchanged, which holds only if each image owns its
    // pixels.
    images.rest.setPixel(16, 16, qRgb(1, 2, 3));
    QCOMPARE(images.lit.pixel(16, 16), litCentre);
    QCOMPARE(images.glow.pixel(16, 16), glowCentre);
}

// QTEST_MAIN creates the application object and runs every private slot in turn.
QTEST_MAIN(tst_RingBlend)
#include "tst_RingBlend.moc"
