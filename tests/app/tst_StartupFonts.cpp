// The faces and pixels of every text the program draws once started (main window with menu bar,
// header and labels, the instructions, support and cards windows, every circle's popup), on the
// fonts of the machine as it is and with a large desktop font set added (the Noto faces), at
// screen scale factors 1, 1.5 and 2. Each case runs the program in a child process of this test
// (fontconfig and the scale factor are chosen once per process), which writes one line per text
// run and per window; the parent compares the lines with tests/app/data/startup-fonts-<scale>.txt.
//
// `tst_StartupFonts --write-references DIR` writes those files anew from the machine without the
// desktop fonts; do so only when a change of the drawing is meant.
#include "Application.h"
#include "Fonts.h"
#include "Startup.h"
#include "TBoardHighlight.h"
#include "TMainForm.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

QByteArray hashOf(const QImage &image)
{
    const QImage i = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < i.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(i.constScanLine(y)), i.width() * 4));
    return hash.result().toHex().left(16);
}

// The text drawn in the font at the screen's device pixel ratio: the face's outlines, hinting
// and smoothing, independent of where a layout puts it.
QByteArray textPixels(const QString &text, const QFont &font, qreal dpr)
{
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text) + 8, metrics.height() + 4);
    QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(4, 2 + metrics.ascent()), text);
    painter.end();
    return hashOf(image);
}

QString faceOf(const QFont &font)
{
    const QFontInfo info(font);
    return QStringLiteral("%1|%2|%3px|w%4|%5")
        .arg(info.family(), info.styleName())
        .arg(info.pixelSize())
        .arg(info.weight())
        .arg(info.italic() ? QStringLiteral("italic") : QStringLiteral("upright"));
}

QString pathOf(const QWidget *w)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        const QString name = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                         : p->objectName();
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

void line(QStringList *out, const QString &where, const QString &text, const QFont &font, qreal dpr)
{
    if (text.trimmed().isEmpty())
        return;
    QString shown = text;
    shown.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    *out << QStringLiteral("%1\t%2\t%3\t%4")
                .arg(where, shown.left(40), faceOf(font), QString::fromLatin1(textPixels(text, font, dpr)));
}

// One line per text run of every visible window, then one per window with its screenshot.
QStringList describeWindows()
{
    QStringList out;
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows << w;
    std::stable_sort(windows.begin(), windows.end(), [](QWidget *a, QWidget *b) {
        return std::make_pair(pathOf(a), a->windowTitle()) < std::make_pair(pathOf(b), b->windowTitle());
    });
    for (QWidget *window : windows) {
        const qreal dpr = window->devicePixelRatioF();
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets) {
            if (!w->isVisibleTo(window))
                continue;
            const QString where = pathOf(w);
            if (auto *label = qobject_cast<QLabel *>(w))
                line(&out, where, label->text(), label->font(), dpr);
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                line(&out, where, button->text(), button->font(), dpr);
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                line(&out, where, combo->currentText(), combo->font(), dpr);
            else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                for (QAction *action : bar->actions())
                    line(&out, where, action->text(), bar->font(), dpr);
            } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
                for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next())
                    line(&out, where, b.text(), plain->font(), dpr);
            } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
                for (QTextBlock b = rich->document()->begin(); b.isValid(); b = b.next())
                    for (auto f = b.begin(); !f.atEnd(); ++f)
                        line(&out, where, f.fragment().text(), f.fragment().charFormat().font(), dpr);
            }
        }
        out << QStringLiteral("%1 \"%2\"\twindow %3x%4\t%5")
                   .arg(pathOf(window), window->windowTitle())
                   .arg(window->width())
                   .arg(window->height())
                   .arg(QString::fromLatin1(hashOf(window->grab().toImage())));
    }
    return out;
}

// Whether every character of the text is drawn from some face (glyph 0 is a face's "missing" box).
bool drawnWhole(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns())
        if (run.glyphIndexes().contains(0))
            return false;
    return true;
}

// The child: starts the program, opens every circle's popup once the instructions are shown,
// prints the description and ends. With a foreign text, that text (characters none of the
// program's faces holds) is first provided for, as a message or a device's name would be, and
// the child reports on a line of its own, starting with '#', whether it is drawn whole.
int describeProgram(const QString &foreign)
{
    QStringList lines;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TMainForm *>(Application::instance()->mainForm());
        if (!form || !form->SetSup || !form->SetSup->HelpForm() || !form->SetSup->HelpForm()->isVisible())
            return;
        poll.stop();
        form->SetSup->TechForm()->bringToFront(); // Help > Technical Support
        for (TBoardHighlight *circle : form->findChildren<TBoardHighlight *>())
            if (circle->createPopup())
                circle->ShowPopup();
        // Two turns of the event loop: the popups are laid out and shown.
        QTimer::singleShot(50, [&] {
            if (!foreign.isEmpty()) {
                ProvideGlyphsFor(foreign);
                QCoreApplication::processEvents();
                lines << QStringLiteral("#drawn whole %1").arg(drawnWhole(foreign, QFont(QStringLiteral("Tahoma"), 12)));
            }
            lines += describeWindows();
            QCoreApplication::exit(0);
        });
    });
    poll.start();
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    if (RunProgram() != 0)
        return 1;
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

// Where Debian's Noto faces are: installed, or unpacked by bench/startup.sh.
QString notoFolder()
{
    const QStringList candidates = {
        qEnvironmentVariable("SETTINGS_NOTO_FONTS"),
        QStringLiteral("/usr/share/fonts/truetype/noto"),
        QDir::homePath() + QStringLiteral("/.cache/settings-bench/noto/root/usr/share/fonts"),
    };
    for (const QString &c : candidates)
        if (!c.isEmpty() && QDir(c).exists())
            return c;
    return {};
}

QStringList runChild(const QString &scale, const QString &fontconfigFile, const QString &foreign = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    env.insert(QStringLiteral("VELWDM_BOARDS"), QString());
    if (!fontconfigFile.isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), fontconfigFile);
    child.setProcessEnvironment(env);
    QStringList arguments{QStringLiteral("--describe")};
    if (!foreign.isEmpty())
        arguments << foreign;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        qWarning() << child.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString referencePath(const QString &folder, const QString &scale)
{
    return folder + QStringLiteral("/startup-fonts-%1.txt").arg(scale);
}

const QStringList Scales = {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};

} // namespace

class TestStartupFonts : public QObject
{
    Q_OBJECT

private slots:
    void shouldDrawEveryStartTextInTheSameFaceAndPixels_data();
    void shouldDrawEveryStartTextInTheSameFaceAndPixels();
};

void TestStartupFonts::shouldDrawEveryStartTextInTheSameFaceAndPixels_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("withNoto");
    // Characters none of the program's faces holds, provided for before the texts are read:
    // the machine's faces join in, the program's texts stay as they were.
    QTest::addColumn<QString>("foreign");
    for (const QString &scale : Scales) {
        QTest::addRow("scale %s, the machine's fonts", qPrintable(scale)) << scale << false << QString();
        QTest::addRow("scale %s, with the Noto faces", qPrintable(scale)) << scale << true << QString();
    }
    // A bracket the base machine's URW faces hold; with the Noto set, Devanagari as well.
    QTest::newRow("scale 1, the machine's fonts, after a text in other faces") << Scales.first() << false << QStringLiteral("Port \u301A");
    QTest::newRow("scale 1, with the Noto faces, after a text in other faces")
        << Scales.first() << true << QStringLiteral("Port \u301A \u0915");
}

void TestStartupFonts::shouldDrawEveryStartTextInTheSameFaceAndPixels()
{
    QFETCH(QString, scale);
    QFETCH(bool, withNoto);
    QFETCH(QString, foreign);
    QString config;
    QTemporaryDir dir;
    if (withNoto) {
        const QString noto = notoFolder();
        if (noto.isEmpty())
            QSKIP("Debian's Noto faces are neither installed nor unpacked (bench/startup.sh unpacks them)");
        config = dir.filePath(QStringLiteral("fonts.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                  "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                                  "  <dir>%1</dir>\n</fontconfig>\n")
                       .arg(noto)
                       .toUtf8());
        file.close();
        // The configuration does bring the desktop's faces in.
        QProcess match;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        match.setProcessEnvironment(env);
        match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), QStringLiteral("sans-serif")});
        QVERIFY(match.waitForFinished(60000));
        QCOMPARE(match.readAllStandardOutput(), QByteArray("Noto Sans"));
    }
    QStringList actual = runChild(scale, config, foreign);
    QVERIFY(!actual.isEmpty());
    if (!foreign.isEmpty())
        QCOMPARE(actual.takeFirst(), QStringLiteral("#drawn whole 1"));
    QFile file(referencePath(QStringLiteral(STARTUP_FONTS_DATA), scale));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Every window and every text run is there, named alike.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
}

int main(int argc, char **argv)
{
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--describe") == 0) {
        BeginStartUp();
        QApplication app(argc, argv);
        return describeProgram(argc == 3 ? QString::fromUtf8(argv[2]) : QString());
    }
    if (argc == 3 && std::strcmp(argv[1], "--write-references") == 0) {
        QCoreApplication app(argc, argv);
        for (const QString &scale : Scales) {
            const QStringList lines = runChild(scale, QString());
            QFile file(referencePath(QString::fromLocal8Bit(argv[2]), scale));
            if (lines.isEmpty() || !file.open(QIODevice::WriteOnly))
                return 1;
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestStartupFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StartupFonts.moc"
