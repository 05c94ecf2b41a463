#include "Fonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

namespace {

// What the screen shows of a text in a font: a window of its own with the text in black on
// white, read back from the screen (on an X server, the X server's pixels).
QImage onScreen(const QFont &font, const QString &text)
{
    QLabel label;
    label.setWindowFlag(Qt::FramelessWindowHint);
    label.setFont(font);
    label.setText(text);
    label.setMargin(6);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.adjustSize();
    label.show();
    if (!QTest::qWaitForWindowExposed(&label))
        return {};
    // The first frame may reach the screen a moment after the window is exposed.
    QImage image;
    const auto hasInk = [&] {
        image = label.screen()->grabWindow(label.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (image.size() != label.size() * label.devicePixelRatio())
            return false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    return QTest::qWaitFor(hasInk, 5000) ? image : QImage();
}

// How dark a pixel is, from 0 (white) to 1 (black).
double ink(QRgb pixel) { return (255 - qGray(pixel)) / 255.0; }

// The width of a vertical stem in pixels: the ink summed across the middle row of the ink.
double stemWidth(const QImage &image)
{
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y)) > 0.5) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    double width = 0;
    const int middle = (top + bottom) / 2;
    for (int x = 0; x < image.width(); ++x)
        width += ink(image.pixel(x, middle));
    return width;
}

// The columns without ink between the first and the last inked one: the room between letters.
int blankColumns(const QImage &image)
{
    int first = -1, last = -1;
    QList<bool> inked(image.width(), false);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height() && !inked[x]; ++y)
            inked[x] = qGray(image.pixel(x, y)) < 192;
        if (inked[x]) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    int blank = 0;
    for (int x = first; x >= 0 && x <= last; ++x)
        blank += inked[x] ? 0 : 1;
    return blank;
}

// The glyph indexes a text is drawn with; 0 is a face's "missing" box.
QList<quint32> glyphsOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

// Whether some face of the machine's fontconfig configuration holds the character.
bool machineHas(char32_t c)
{
    QProcess list;
    list.start(QStringLiteral("fc-list"), {QStringLiteral(":charset=%1").arg(uint(c), 0, 16), QStringLiteral("family")});
    return list.waitForFinished(60000) && !list.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldResolveNamesToTheirFaces_data();
    void shouldResolveNamesToTheirFaces();
    void shouldMakeTheWindowFontElevenPixelMsSansSerif();
    void shouldDrawBoldBoldWithRegularSpacing_data();
    void shouldDrawBoldBoldWithRegularSpacing();
    void shouldFallBackOnTheMachinesFacesForCharactersTheProgramLacks();
};

// Resolution is only asked for after the call, as in the program: nothing caches the
// fallback a name had before.
void TestFonts::initTestCase()
{
    InstallApplicationFonts();
}

void TestFonts::shouldResolveNamesToTheirFaces_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("style");
    QTest::newRow("Tahoma") << "Tahoma" << false << "/usr/share/wine/fonts/tahoma.ttf" << "Tahoma" << "Regular";
    // The regular face, emboldened as it is drawn: the package's bold file is not bold.
    QTest::newRow("Tahoma bold") << "Tahoma" << true << "/usr/share/wine/fonts/tahoma.ttf" << "Tahoma" << "Regular";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << false << "/usr/share/wine/fonts/ms_sans_serif.ttf"
                                   << "MS Sans Serif" << "Medium";
    QTest::newRow("Verdana") << "Verdana" << false << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
                             << "DejaVu Sans" << "Book";
    QTest::newRow("Verdana bold") << "Verdana" << true << "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  << "DejaVu Sans" << "Bold";
}

void TestFonts::shouldResolveNamesToTheirFaces()
{
    QFETCH(QString, requested);
    QFETCH(bool, bold);
    QFETCH(QString, file);
    QFETCH(QString, family);
    QFETCH(QString, style);
    if (!QFileInfo::exists(file))
        QSKIP(qPrintable(file + " is not installed"));

    QFont font(requested, 12, bold ? QFont::Bold : QFont::Normal);
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.styleName(), style);
}

void TestFonts::shouldMakeTheWindowFontElevenPixelMsSansSerif()
{
    const QFont font = DefaultWindowFont();
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pixelSize(), 11);
    QVERIFY(!font.bold() && !font.italic() && !font.underline());
    if (QFileInfo::exists(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")))
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
}

// Every bold text the windows name, read back from the screen: clearly darker than the
// same text in regular (stems at least 1.4 times as wide), and no wider apart (no more
// blank columns between the letters than the regular text has).
void TestFonts::shouldDrawBoldBoldWithRegularSpacing_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::newRow("header: Tahoma 18") << "Tahoma" << 18;
    QTest::newRow("cards list: Tahoma 10") << "Tahoma" << 10;
    QTest::newRow("instructions label: Verdana 12") << "Verdana" << 12;
    QTest::newRow("instructions title: Verdana 16") << "Verdana" << 16;
}

void TestFonts::shouldDrawBoldBoldWithRegularSpacing()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const QFont regular(family, points);
    const QFont bold(family, points, QFont::Bold);
    const QString text = QStringLiteral("QRT-216/224/232(X) Cards installed");

    const double regularStem = stemWidth(onScreen(regular, QStringLiteral("l")));
    const double boldStem = stemWidth(onScreen(bold, QStringLiteral("l")));
    QVERIFY2(regularStem > 0 && boldStem >= 1.4 * regularStem,
             qPrintable(QStringLiteral("stems: regular %1, bold %2 pixels").arg(regularStem).arg(boldStem)));

    const int regularRoom = blankColumns(onScreen(regular, text));
    const int boldRoom = blankColumns(onScreen(bold, text));
    QVERIFY2(boldRoom <= regularRoom,
             qPrintable(QStringLiteral("blank columns between letters: regular %1, bold %2")
                            .arg(regularRoom).arg(boldRoom)));
}

// Last: from here on the process has the machine's whole font set. Characters that none of
// the program's faces holds (one the base machine has, and one of Debian's Noto set when it
// is installed or FONTCONFIG_FILE brings it in).
void TestFonts::shouldFallBackOnTheMachinesFacesForCharactersTheProgramLacks()
{
    QString text = QStringLiteral("Port A ");
    for (const char32_t c : {U'\u301A', U'\u0915'})
        if (machineHas(c))
            text += QString::fromUcs4(&c, 1);
    if (text.size() == 7)
        QSKIP("No face of this machine holds a character the program's faces lack");
    const QFont font(QStringLiteral("Tahoma"), 12);
    QVERIFY2(glyphsOf(text, font).contains(0), "the program's own faces lack the characters");

    ProvideGlyphsFor(text);
    QVERIFY(!glyphsOf(text, font).contains(0));
    // The program's own names keep their faces.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold)).styleName(), QStringLiteral("Regular"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Verdana"), 12)).family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(QFontInfo(DefaultWindowFont()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
}

// As in the program: fontconfig's set-up starts on its thread before the application object.
int main(int argc, char **argv)
{
    StartFontConfiguration();
    QApplication application(argc, argv);
    TestFonts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Fonts.moc"
