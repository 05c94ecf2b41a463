/*
 * Checks TPicture, which holds at most one owned TGraphic. It tests the stream layout from
 * MakeStream (a length byte, the class name, a little-endian 32-bit byte count, then the data),
 * how LoadFromStream picks a graphic class by name, and the refusal of malformed streams without
 * any change. It also covers Assign copying, and change notifications going from a graphic to the
 * picture that holds it. WatchedPicture starts most tests with a 3 × 2 bitmap and a counter of
 * OnChange calls. The error tests match substrings of the message, so each row names only the
 * distinctive part.
 */
#include "PlatformFixture.h"
#include "TBitmap.h"
#include "TJPEGImage.h"
#include "TPicture.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

using namespace PlatformFixture;

namespace {

// Encodes image in the named format by writing it through a QBuffer into a byte array.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A one-colour RGB32 image of the given size.
QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture that already holds a 3 × 2 bitmap and counts its change notifications.
struct WatchedPicture
{
    TPicture picture;
    // Counts OnChange calls; the handler captures this, so a WatchedPicture must stay where it was
    // built.
    int changes = 0;
    WatchedPicture()
    {
        // The bitmap is set before the handler is attached, so the count starts at 0.
        picture.SetGraphic(std::make_unique<TBitmap>(solid(3, 2, Qt::red)));
        picture.OnChange = [this] { ++changes; };
    }
};

} // namespace

class TestTPicture : public QObject
{
    Q_OBJECT

private slots:
    void shouldHaveNoSizeWhenEmpty();
    void shouldLayOutTheStreamAsLengthNameCountBytes();
    void shouldNotNameAnImpossibleClassInAStream();
    void shouldLoadThePhotographByClassNameInAnyCase_data();
    void shouldLoadThePhotographByClassNameInAnyCase();
    void shouldLoadBitmapsFromPngAndBmp_data();
    void shouldLoadBitmapsFromPngAndBmp();
    void shouldRefuseMalformedStreamsAndChangeNothing_data();
    void shouldRefuseMalformedStreamsAndChangeNothing();
    void shouldCopyTheGraphicOnAssign();
    void shouldEmptyOnAssignFromAnEmptyPicture();
    void shouldKeepTheGraphicOnAssignToItself();
    void shouldPassGraphicChangesOnlyToTheirOwnPicture();
    void shouldReportANewGraphicButNotAClone();
};

void TestTPicture::shouldHaveNoSizeWhenEmpty()
{
    TPicture picture;
    QVERIFY(!picture.Graphic());
    QCOMPARE(picture.Width(), 0);
    QCOMPARE(picture.Height(), 0);
}

void TestTPicture::shouldLayOutTheStreamAsLengthNameCountBytes()
{
    const QByteArray photo = boardPhoto();
    const QByteArray stream = TPicture::MakeStream(QStringLiteral("TJPEGImage"), photo);
    // For example, "TJPEGImage" has 10 characters: 1 length byte plus 10 name bytes plus 4 count
    // bytes, then the photo.
    QCOMPARE(stream.size(), 1 + 10 + 4 + photo.size());
    QCOMPARE(int(quint8(stream[0])), 10);
    QCOMPARE(stream.mid(1, 10), QByteArray("TJPEGImage"));
    // The count starts at offset 11, right after the length byte and the 10 name bytes.
    QCOMPARE(qFromLittleEndian<quint32>(stream.constData() + 11), quint32(photo.size()));
    QCOMPARE(stream.mid(15), photo);
}

void TestTPicture::shouldNotNameAnImpossibleClassInAStream()
{
    // An empty name or a 256-character name cannot fit a one-byte length, so no stream is made.
    QVERIFY(TPicture::MakeStream(QString(), "x").isEmpty());
    QVERIFY(TPicture::MakeStream(QString(256, u'T'), "x").isEmpty());
    // 255 characters is the longest name the length byte can hold.
    QCOMPARE(int(quint8(TPicture::MakeStream(QString(255, u'T'), "x")[0])), 255);
}

void TestTPicture::shouldLoadThePhotographByClassNameInAnyCase_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("as written") << "TJPEGImage";
    QTest::newRow("lower case") << "tjpegimage";
    QTest::newRow("mixed case") << "TJpegImage";
}

void TestTPicture::shouldLoadThePhotographByClassNameInAnyCase()
{
    QFETCH(QString, className);
    WatchedPicture w;
    QString error;
    QVERIFY2(w.picture.LoadFromStream(TPicture::MakeStream(className, boardPhoto()), &error), qPrintable(error));
    // One successful load gives exactly one notification, whatever the case of the name.
    QCOMPARE(w.changes, 1);
    // The graphic reports its own class name, not the spelling used in the stream.
    QCOMPARE(w.picture.Graphic()->ClassName(), "TJPEGImage");
    QCOMPARE(w.picture.Width(), 600);
    QCOMPARE(w.picture.Height(), 268);
}

void TestTPicture::shouldLoadBitmapsFromPngAndBmp_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("PNG") << QByteArray("PNG");
    QTest::newRow("BMP") << QByteArray("BMP");
}

void TestTPicture::shouldLoadBitmapsFromPngAndBmp()
{
    QFETCH(QByteArray, format);
    TPicture picture;
    QString error;
    const QImage image = solid(5, 4, QColor(10, 200, 30));
    QVERIFY2(picture.LoadFromStream(TPicture::MakeStream(QStringLiteral("TBitmap"), encoded(image, format)), &error),
             qPrintable(error));
    // dynamic_cast yields null if another graphic class was chosen.
    auto *bitmap = dynamic_cast<TBitmap *>(picture.Graphic());
    QVERIFY(bitmap);
    QCOMPARE(bitmap->Image().size(), QSize(5, 4));
    // The bottom-right pixel must keep its exact colour, since PNG and BMP are lossless.
    QCOMPARE(QColor(bitmap->Image().pixel(4, 3)), QColor(10, 200, 30));
}

void TestTPicture::shouldRefuseMalformedStreamsAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("message");
    const QByteArray photo = boardPhoto();
    const QByteArray good = TPicture::MakeStream(QStringLiteral("TJPEGImage"), photo);
    QByteArray countTooLarge = good;
    // Claims one more byte than the stream holds.
    qToLittleEndian<quint32>(quint32(photo.size() + 1), countTooLarge.data() + 11);
    QByteArray countHuge = good;
    // A count of 0xFFFFFFFF must still be reported as cut short.
    qToLittleEndian<quint32>(0xFFFFFFFFu, countHuge.data() + 11);

    QTest::newRow("empty") << QByteArray() << "is empty";
    // Length byte 0, followed by a four-byte count of 0.
    QTest::newRow("zero-length class name") << QByteArray("\0\0\0\0\0", 5) << "names no graphic class";
    // Six bytes end after the fifth character of the class name.
    QTest::newRow("cut inside the class name") << good.left(6) << "ends inside its header";
    // Thirteen bytes end after two of the four count bytes.
    QTest::newRow("cut inside the byte count") << good.left(13) << "ends inside its header";
    // The length byte claims 255 name bytes, but only 10 follow.
    QTest::newRow("length beyond the stream") << QByteArray("\xFF" "TJPEGImage", 11) << "ends inside its header";
    QTest::newRow("unknown class") << TPicture::MakeStream(QStringLiteral("TMetafile"), photo)
                                   << "unknown graphic class \"TMetafile\"";
    // Control bytes in the name appear as '?' in the message.
    QTest::newRow("class name with control bytes") << TPicture::MakeStream(QStringLiteral("T\x01\x02"), photo)
                                                   << "unknown graphic class \"T??\"";
    QTest::newRow("count one beyond the data") << countTooLarge << "cut short";
    QTest::newRow("count near 4 GiB") << countHuge << "cut short";
    // Three extra bytes after the counted data make the stream invalid.
    QTest::newRow("bytes beyond the count") << good + QByteArray("xyz") << "3 bytes beyond";
    QTest::newRow("JPEG cut short") << TPicture::MakeStream(QStringLiteral("TJPEGImage"), photo.left(photo.size() / 2))
                                    << "Premature end of JPEG file";
    QTest::newRow("no JPEG bytes") << TPicture::MakeStream(QStringLiteral("TJPEGImage"), QByteArray())
                                   << "The picture is empty";
    // JPEG data labelled TBitmap is refused, because that class accepts only BMP or PNG.
    QTest::newRow("JPEG bytes as a bitmap") << TPicture::MakeStream(QStringLiteral("TBitmap"), photo)
                                            << "not in BMP or PNG format";
    // A PNG cut at 60 bytes is recognised as PNG but cannot be decoded.
    QTest::newRow("damaged PNG") << TPicture::MakeStream(QStringLiteral("TBitmap"),
                                                         encoded(solid(40, 40, Qt::blue), "PNG").left(60))
                                 << "The bitmap is damaged";
}

void TestTPicture::shouldRefuseMalformedStreamsAndChangeNothing()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, message);
    WatchedPicture w;
    TGraphic *before = w.picture.Graphic();
    QString error;
    QVERIFY(!w.picture.LoadFromStream(stream, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // After a failure the same graphic object stays, still 3 wide, and no notification is sent.
    QCOMPARE(w.picture.Graphic(), before);
    QCOMPARE(w.picture.Width(), 3);
    QCOMPARE(w.changes, 0);
}

void TestTPicture::shouldCopyTheGraphicOnAssign()
{
    TPicture source;
    QVERIFY(source.LoadFromStream(TPicture::MakeStream(QStringLiteral("TJPEGImage"), boardPhoto())));
    // Set on the source to check that Assign carries the flag over.
    source.Graphic()->SetTransparent(true);
    WatchedPicture w;
    w.picture.Assign(source);
    QCOMPARE(w.changes, 1);
    // Assign gives the picture its own graphic object, not a shared one.
    QVERIFY(w.picture.Graphic() != source.Graphic());
    QCOMPARE(w.picture.Graphic()->ClassName(), "TJPEGImage");
    QVERIFY(w.picture.Graphic()->Transparent());
    QCOMPARE(static_cast<TJPEGImage *>(w.picture.Graphic())->Image(),
             static_cast<TJPEGImage *>(source.Graphic())->Image());

    // The copy stands on its own: emptying the source leaves it whole.
    source.SetGraphic(nullptr);
    QCOMPARE(w.picture.Width(), 600);
}

void TestTPicture::shouldEmptyOnAssignFromAnEmptyPicture()
{
    WatchedPicture w;
    TPicture empty;
    // Assigning from an empty picture clears the graphic and counts as one change.
    w.picture.Assign(empty);
    QVERIFY(!w.picture.Graphic());
    QCOMPARE(w.picture.Width(), 0);
    QCOMPARE(w.changes, 1);
}

void TestTPicture::shouldKeepTheGraphicOnAssignToItself()
{
    WatchedPicture w;
    TGraphic *graphic = w.picture.Graphic();
    // Assigning to itself keeps the same graphic object but still notifies once.
    w.picture.Assign(w.picture);
    QCOMPARE(w.picture.Graphic(), graphic);
    QCOMPARE(w.changes, 1);
}

// The graphic's own changes reach the picture that holds it, and only that one.
void TestTPicture::shouldPassGraphicChangesOnlyToTheirOwnPicture()
{
    WatchedPicture original;
    WatchedPicture copy;
    copy.picture.Assign(original.picture);
    // Discards the notification from Assign, so only later changes are counted.
    copy.changes = 0;

    original.picture.Graphic()->SetTransparent(true);
    QCOMPARE(original.changes, 1);
    QCOMPARE(copy.changes, 0);
    // Setting the flag to the value it already has sends no notification.
    original.picture.Graphic()->SetTransparent(true);
    QCOMPARE(original.changes, 1);

    // The copy's graphic notifies only the copy.
    copy.picture.Graphic()->SetTransparent(true);
    QCOMPARE(copy.changes, 1);
    QCOMPARE(original.changes, 1);
}

void TestTPicture::shouldReportANewGraphicButNotAClone()
{
    WatchedPicture w;
    // A clone taken before the graphic is replaced.
    std::unique_ptr<TGraphic> kept = w.picture.Graphic()->Clone();
    auto *detached = new TBitmap(solid(2, 2, Qt::green));
    w.picture.SetGraphic(std::unique_ptr<TGraphic>(detached));
    QCOMPARE(w.changes, 1);
    // Changes made through the newly set graphic reach the picture, and its width follows the new
    // 4 × 4 image.
    static_cast<TBitmap *>(w.picture.Graphic())->SetImage(solid(4, 4, Qt::green));
    QCOMPARE(w.changes, 2);
    QCOMPARE(w.picture.Width(), 4);
    kept->SetTransparent(true); // a clone carries no handler of the picture
    QCOMPARE(w.changes, 2);
}

QTEST_MAIN(TestTPicture)
#include "tst_TPicture.moc"
