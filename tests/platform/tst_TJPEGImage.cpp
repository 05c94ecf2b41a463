/*
 * Checks TJPEGImage as a drawable graphic: its empty state, drawing stretched into a target
 * rectangle, loading from bytes with or without an earlier DecodeAhead, keeping its picture when a
 * load fails, the transparency flag, and cloning. The drawn helper paints a graphic onto a magenta
 * canvas, so any pixel left magenta was not painted. The load test compares every result with
 * JpegDecoder::decode run directly on the same bytes. Each test builds its own TJPEGImage; only
 * DecodeAhead is called on the class.
 */
#include "PlatformFixture.h"
#include "JpegDecoder.h"
#include "TJPEGImage.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

using namespace PlatformFixture;

namespace {

// Paints the graphic into target on a canvas pre-filled with magenta; pixels outside what Draw
// touches keep that colour.
QImage drawn(const TGraphic &graphic, QSize canvas, QRect target)
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    graphic.Draw(painter, target);
    return image;
}

// A second valid JPEG, 8 × 6 of one colour, unlike the board photo; qFatal stops the run if no
// JPEG writer is available.
QByteArray smallJpeg()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(30, 160, 90));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        qFatal("cannot write a JPEG");
    return buffer.data();
}

} // namespace

class TestTJPEGImage : public QObject
{
    Q_OBJECT

private slots:
    void shouldStartEmpty();
    void shouldDrawStretchedOverTheWholeRectangle();
    void shouldLoadAsIfDecodedThen_data();
    void shouldLoadAsIfDecodedThen();
    void shouldKeepThePictureWhenALoadFails();
    void shouldDrawTheSameWhenTransparent();
    void shouldCloneWithTheSamePixelsAndFlags();
};

void TestTJPEGImage::shouldStartEmpty()
{
    TJPEGImage jpeg;
    QVERIFY(jpeg.Empty());
    QCOMPARE(jpeg.Width(), 0);
    QVERIFY(!jpeg.HasPalette());
    // An empty graphic paints nothing, so the canvas keeps its magenta fill.
    QCOMPARE(drawn(jpeg, QSize(4, 4), QRect(0, 0, 4, 4)).pixel(1, 1), QColor(Qt::magenta).rgb());
}

// The product stretches the 600 × 268 photograph into its 662 × 296 board control.
void TestTJPEGImage::shouldDrawStretchedOverTheWholeRectangle()
{
    TJPEGImage jpeg;
    QString error;
    QVERIFY2(jpeg.LoadFromBytes(boardPhoto(), &error), qPrintable(error));
    // A 672 × 306 canvas leaves a 5-pixel margin around the 662 × 296 target, which spans x 5 to
    // 666 and y 5 to 300.
    const QImage image = drawn(jpeg, QSize(672, 306), QRect(5, 5, 662, 296));
    const QRgb magenta = QColor(Qt::magenta).rgb();
    // The four corner pixels and the centre of the target must all be painted.
    for (QPoint inside : {QPoint(5, 5), QPoint(666, 5), QPoint(5, 300), QPoint(666, 300), QPoint(336, 150)})
        QVERIFY2(image.pixel(inside) != magenta, qPrintable(QStringLiteral("%1,%2").arg(inside.x()).arg(inside.y())));
    // One pixel past each edge: (4, 4) before the top-left, x 667 is 5 + 662, y 301 is 5 + 296.
    for (QPoint outside : {QPoint(4, 4), QPoint(667, 150), QPoint(336, 301)})
        QCOMPARE(image.pixel(outside), magenta);
    // Smoothly scaled, the stretched picture matches a filtered resize of the decoded one.
    const QImage reference = jpeg.Image().scaled(662, 296, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The target's centre (331, 150) in target coordinates is offset by the 5-pixel margin on the
    // canvas.
    const QRgb a = image.pixel(5 + 331, 5 + 150), b = reference.pixel(331, 150);
    // A tolerance of 24 per channel allows for differing smoothing filters while still catching an
    // unscaled or cropped draw.
    QVERIFY(qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 && qAbs(qBlue(a) - qBlue(b)) < 24);
}

// A picture decoded ahead is only a shortcut: every load gives what decoding its own bytes
// then would have given, damage included, and a second load of the same bytes still works.
void TestTJPEGImage::shouldLoadAsIfDecodedThen_data()
{
    QTest::addColumn<QByteArray>("ahead");
    QTest::addColumn<QByteArray>("loaded");
    const QByteArray photo = boardPhoto();
    QTest::newRow("the bytes decoded ahead") << photo << photo;
    // A deep copy with equal contents, so a match cannot depend on sharing the same array data.
    QTest::newRow("equal bytes in another array") << photo << QByteArray(photo.constData(), photo.size());
    QTest::newRow("other bytes") << photo << smallJpeg();
    // The first 5000 bytes form a truncated JPEG that fails to decode.
    QTest::newRow("damaged bytes decoded ahead") << photo.left(5000) << photo.left(5000);
    QTest::newRow("damaged bytes after good ones") << photo << photo.left(5000);
}

void TestTJPEGImage::shouldLoadAsIfDecodedThen()
{
    QFETCH(QByteArray, ahead);
    QFETCH(QByteArray, loaded);
    QString expectedError;
    // The expected image and message come from decoding loaded directly; a null image means the
    // load must fail.
    const QImage expected = JpegDecoder::decode(loaded, &expectedError);

    TJPEGImage::DecodeAhead(ahead);
    // A second load of the same bytes must give the same result as the first.
    for (int load = 1; load <= 2; ++load) {
        TJPEGImage jpeg;
        int changes = 0;
        jpeg.SetOnChange([&] { ++changes; });
        QString error;
        const bool ok = jpeg.LoadFromBytes(loaded, &error);
        QCOMPARE(ok, !expected.isNull());
        QCOMPARE(error, ok ? QString() : expectedError);
        QCOMPARE(jpeg.Image(), expected);
        // OnChange fires exactly once for a successful load and never for a failed one.
        QCOMPARE(changes, ok ? 1 : 0);
    }
}

void TestTJPEGImage::shouldKeepThePictureWhenALoadFails()
{
    TJPEGImage jpeg;
    QVERIFY(jpeg.LoadFromBytes(boardPhoto(), nullptr));
    int changes = 0;
    jpeg.SetOnChange([&] { ++changes; });
    QString error;
    QVERIFY(!jpeg.LoadFromBytes(boardPhoto().left(5000), &error));
    // The decoder's own message is passed through in error.
    QVERIFY(error.contains(QLatin1String("Premature end of JPEG file")));
    // The 600-pixel width of the earlier good load remains.
    QCOMPARE(jpeg.Width(), 600);
    QCOMPARE(changes, 0);
}

// A JPEG has no transparent pixels; the flag is kept for the board image's opacity rule.
void TestTJPEGImage::shouldDrawTheSameWhenTransparent()
{
    TJPEGImage jpeg;
    QVERIFY(jpeg.LoadFromBytes(boardPhoto(), nullptr));
    const QImage opaque = drawn(jpeg, QSize(600, 268), QRect(0, 0, 600, 268));
    jpeg.SetTransparent(true);
    QVERIFY(jpeg.Transparent());
    QCOMPARE(drawn(jpeg, QSize(600, 268), QRect(0, 0, 600, 268)), opaque);
}

void TestTJPEGImage::shouldCloneWithTheSamePixelsAndFlags()
{
    TJPEGImage jpeg;
    QVERIFY(jpeg.LoadFromBytes(boardPhoto(), nullptr));
    jpeg.SetTransparent(true);
    jpeg.SetPaletteModified(true);
    const std::unique_ptr<TGraphic> clone = jpeg.Clone();
    QCOMPARE(clone->ClassName(), "TJPEGImage");
    // The static_cast is valid because ClassName was checked just above.
    QCOMPARE(static_cast<TJPEGImage &>(*clone).Image(), jpeg.Image());
    QVERIFY(clone->Transparent());
    QVERIFY(clone->PaletteModified());
}

QTEST_MAIN(TestTJPEGImage)
#include "tst_TJPEGImage.moc"
