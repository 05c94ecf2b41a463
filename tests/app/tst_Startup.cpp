/*
 * Tests the program's startup: a normal exit through its own menu while other windows are open,
 * the desktop entry name and window icon matching the installed files, and refusal of a broken
 * main form description. Each run replaces the message box function with a recorder, and cleanup
 * clears it after every test. Timers act inside the running event loop: a 20 ms poll waits until
 * the help form is visible, and a 20 s deadline exits with 99 so a hung run fails instead of
 * blocking.
 */
#include "Application.h"
#include "Startup.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSetupSupporter.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldEndWithZeroOnExitWhileOtherWindowsAreOpen();
    void shouldNameTheDesktopEntryAndCarryItsIcon();
    void shouldRefuseBrokenDescriptionWithoutLeavingWindows();
};

void TestStartup::cleanup()
{
    // Clearing matters because the recorder lambdas capture a local list that no longer exists
    // once the test returns.
    Application::instance()->setMessageBoxFunction({});
}

void TestStartup::shouldEndWithZeroOnExitWhileOtherWindowsAreOpen()
{
    QStringList boxes;
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &, unsigned) {
        boxes << text;
        return MessageBoxResult::Ok;
    });
    bool exitChosen = false;
    int visibleOthers = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TMainForm *>(Application::instance()->mainForm());
        // Nothing happens until SetSup and its help form exist and are shown; exitChosen keeps
        // later ticks from counting windows or clicking Exit a second time.
        if (!form || exitChosen || !form->SetSup || !form->SetSup->HelpForm() || !form->SetSup->HelpForm()->isVisible())
            return;
        for (TForm *f : Application::instance()->forms())
            visibleOthers += f != form && f->isVisible();
        exitChosen = true;
        // The last item of the first menu is taken as Exit; with five items its index is count() -
        // 1 = 4.
        form->menu()->item(0)->item(form->menu()->item(0)->count() - 1)->click(); // File > Exit
    });
    poll.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    deadline.start(20000);
    const int code = RunProgram();
    QVERIFY(exitChosen);
    // A result of 0 shows that the menu ended the run, since the deadline would have given 99.
    QCOMPARE(code, 0);
    QVERIFY(visibleOthers >= 2); // the instructions and the cards window at least
    QVERIFY(boxes.isEmpty());
}

void TestStartup::shouldNameTheDesktopEntryAndCarryItsIcon()
{
    PrepareApplication();
    // The ID names the installed entry, whose icon is the one compiled in.
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(DesktopEntryId));
    QFile entry(QStringLiteral(SETTINGS_DATA_DIR "/%1.desktop").arg(DesktopEntryId));
    QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
    const QByteArray text = entry.readAll();
    QVERIFY(text.contains("\nIcon=" + QByteArray(DesktopEntryId) + '\n'));
    const QIcon icon = QApplication::windowIcon();
    // Exactly the 64 and 128 pixel sizes, in that order, must be present.
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(64, 64), QSize(128, 128)}));
    for (const int size : {64, 128}) {
        const QImage installed(QStringLiteral(SETTINGS_DATA_DIR "/icons/%1-%2.png").arg(DesktopEntryId).arg(size));
        QVERIFY(!installed.isNull());
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TestStartup::shouldRefuseBrokenDescriptionWithoutLeavingWindows()
{
    QStringList boxes;
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &, unsigned) {
        boxes << text;
        return MessageBoxResult::Ok;
    });
    const int formsBefore = int(Application::instance()->forms().size());
    QByteArray broken = MainFormDescription();
    // This change makes the description invalid; the run must return 1, show one message naming
    // BoardImage1 and a line, and leave the form count unchanged.
    broken.replace("Stretch true", "Stretch yes");
    QCOMPARE(RunProgram(broken), 1);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QStringLiteral("BoardImage1")), qPrintable(boxes.first()));
    QVERIFY(boxes.first().contains(QStringLiteral("line ")));
    QCOMPARE(int(Application::instance()->forms().size()), formsBefore);
}

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
