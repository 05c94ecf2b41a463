// Windows as a window manager treats them: the outer box asked for is the outer box once the
// frame is known, windows built in code belong to the main window, showing brings a window
// back from minimised and to the front, and a window placed by the window manager keeps clear
// of the main window's menu bar and header. The offscreen platform frames a window when it is
// shown, as a window manager does after mapping it; the first window of a kind is sized before
// any frame of its kind is known.
#include "Application.h"
#include "TForm.h"

#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {
QSize outerSize(const TForm &form) { return form.frameGeometry().size(); }
}

class TestTForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldApplyOuterSizesWithTheRealFrame_data();
    void shouldApplyOuterSizesWithTheRealFrame();
    void shouldKeepThePlaceOnScreenWithTheFrame();
    void shouldBelongToTheMainForm();
    void shouldComeBackFromMinimisedWhenBroughtToFront_data();
    void shouldComeBackFromMinimisedWhenBroughtToFront();
    void shouldKeepClearOfTheMainWindowsHeader_data();
    void shouldKeepClearOfTheMainWindowsHeader();
};

void TestTForm::cleanup()
{
    Application::instance()->setMainForm(nullptr);
}

void TestTForm::shouldApplyOuterSizesWithTheRealFrame_data()
{
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("expectedOuter"); // invalid: the client size is what was asked
    // Each row uses a kind of window the rows before it have not framed yet.
    QTest::newRow("outer size of a first sizeable window") << int(Vcl::bsSizeable) << "outer" << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("client size of a first tool window") << int(Vcl::bsSizeToolWin) << "client" << QSize(217, 214) << QSize();
    QTest::newRow("floor on a first dialog") << int(Vcl::bsDialog) << "floor" << QSize(120, 100) << QSize(194, 122);
    QTest::newRow("outer size, frame known") << int(Vcl::bsSizeable) << "outer" << QSize(812, 612) << QSize(812, 612);
}

void TestTForm::shouldApplyOuterSizesWithTheRealFrame()
{
    QFETCH(int, borderStyle);
    QFETCH(QString, rule);
    QFETCH(QSize, asked);
    QFETCH(QSize, expectedOuter);
    TForm form;
    form.setBorderStyle(Vcl::TBorderStyle(borderStyle));
    if (rule == QLatin1String("outer")) {
        form.setOuterSize(asked.width(), asked.height());
    } else if (rule == QLatin1String("client")) {
        form.setClientSize(asked.width(), asked.height());
    } else {
        form.setClientSize(asked.width(), asked.height());
        form.growToOuterSize(194, 122);
    }
    form.KeepSizeAsMinimum();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.frameGeometry() != form.geometry());
    if (expectedOuter.isValid())
        QTRY_COMPARE(outerSize(form), expectedOuter);
    else
        QTRY_COMPARE(QSize(form.clientWidth(), form.clientHeight()), asked);
    // The minimum is the first outer size, framed.
    const QMargins m = form.frameMargins();
    QCOMPARE(form.minimumSize() + QSize(m.left() + m.right(), m.top() + m.bottom()), outerSize(form));
}

void TestTForm::shouldKeepThePlaceOnScreenWithTheFrame()
{
    const QSize screen = Application::instance()->screenSize();
    TForm form;
    form.setBorderStyle(Vcl::bsToolWindow);
    form.setClientSize(200, 100);
    form.placeAt(screen.width() - 150, screen.height() - 10, true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.frameGeometry().right() + 1, screen.width());
    QCOMPARE(form.frameGeometry().bottom() + 1, screen.height());
}

void TestTForm::shouldBelongToTheMainForm()
{
    TForm mainForm;
    Application::instance()->setMainForm(&mainForm);
    mainForm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainForm));
    TForm other(&mainForm);
    other.show();
    QVERIFY(other.windowHandle());
    QCOMPARE(other.windowHandle()->transientParent(), mainForm.windowHandle());
}

void TestTForm::shouldComeBackFromMinimisedWhenBroughtToFront_data()
{
    QTest::addColumn<bool>("hiddenWhileMinimised");
    QTest::newRow("minimised on screen") << false;
    QTest::newRow("closed while minimised") << true;
}

void TestTForm::shouldComeBackFromMinimisedWhenBroughtToFront()
{
    QFETCH(bool, hiddenWhileMinimised);
    TForm form;
    form.showMinimized();
    QTRY_VERIFY(form.isMinimized());
    if (hiddenWhileMinimised)
        form.close();
    form.bringToFront();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isMinimized());
    QTRY_VERIFY(form.isActiveWindow());
}

// Put by the window manager over the main window's header, the window moves just below it,
// at the main window's left; put elsewhere it stays.
void TestTForm::shouldKeepClearOfTheMainWindowsHeader_data()
{
    QTest::addColumn<QPoint>("put");
    QTest::addColumn<bool>("moves");
    QTest::newRow("over the header") << QPoint(0, 0) << true;
    QTest::newRow("beside it, below") << QPoint(400, 500) << false;
}

void TestTForm::shouldKeepClearOfTheMainWindowsHeader()
{
    QFETCH(QPoint, put);
    QFETCH(bool, moves);
    TForm mainForm;
    mainForm.move(20, 30);
    mainForm.setOuterSize(800, 600);
    auto *header = new QWidget(mainForm.client());
    header->setGeometry(0, 0, 800, 40);
    Application::instance()->setMainForm(&mainForm);
    mainForm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainForm));

    TForm form(&mainForm);
    form.setPosition(Vcl::poDefaultPosOnly);
    form.setKeepClearOf({header});
    form.setOuterSize(300, 150);
    form.move(put);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect headerOnScreen(header->mapToGlobal(QPoint(0, 0)), header->size());
    if (moves) {
        QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(mainForm.geometry().x(), headerOnScreen.bottom() + 1));
    } else {
        QCOMPARE(form.frameGeometry().topLeft(), put);
    }
    QVERIFY(!form.frameGeometry().intersects(headerOnScreen));
}

QTEST_MAIN(TestTForm)
#include "tst_TForm.moc"
