/*
 * Runs MessageWindow on the test's event loop. Each test builds a window whose callback records
 * the timer numbers it receives, starts timers by number and interval, and then checks the ticks,
 * the dispatcher's registered timers and isTimerActive. When a timer is refused, setTimer throws
 * EOutOfResources. An exception thrown by the callback reaches the user through the application's
 * message box function, which cleanup empties after every test.
 */
#include "Application.h"
#include "EOutOfResources.h"
#include "MessageWindow.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <stdexcept>

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldReportEachTimerByItsNumber();
    void shouldReplaceARunningTimerOfTheSameNumber();
    void shouldStopOnlyTheTimerNamed();
    void shouldRaiseOutOfResourcesWhenTheTimerIsRefused();
    void shouldShowAnEscapingExceptionAndTickOn();
};

void TestMessageWindow::cleanup()
{
    // The message box lambda in shouldShowAnEscapingExceptionAndTickOn captures a local list by
    // reference, so emptying the function here keeps that lambda from outliving its test.
    Application::instance()->setMessageBoxFunction({});
}

void TestMessageWindow::shouldReportEachTimerByItsNumber()
{
    QList<int> ticks;
    MessageWindow window([&](int number) { ticks.append(number); });
    window.setTimer(1, 10);
    window.setTimer(7, 10);
    // QTRY_VERIFY keeps the event loop running until both numbers have arrived or its timeout
    // passes.
    QTRY_VERIFY(ticks.contains(1) && ticks.contains(7));
    QVERIFY(window.isTimerActive(1));
    QVERIFY(window.isTimerActive(7));
}

void TestMessageWindow::shouldReplaceARunningTimerOfTheSameNumber()
{
    MessageWindow window;
    window.setTimer(1, 50);
    window.setTimer(1, 60);
    // A second setTimer with number 1 must not leave the 50 ms timer running beside the new one.
    // Exactly one timer stays registered, and it has the newer interval.
    QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(&window).size(), 1);
    QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(&window).first().interval, 60);
}

void TestMessageWindow::shouldStopOnlyTheTimerNamed()
{
    QList<int> ticks;
    MessageWindow window([&](int number) { ticks.append(number); });
    window.setTimer(1, 10);
    window.setTimer(2, 10);
    window.stopTimer(1);
    window.stopTimer(3); // never started: nothing happens
    QVERIFY(!window.isTimerActive(1));
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&window);
    QCOMPARE(timers.size(), 1);
    // Ticks of timer 1 that arrived before it stopped are discarded, so only ticks from this point
    // on count.
    ticks.clear();
    QTRY_VERIFY(ticks.count(2) >= 2);
    QVERIFY(!ticks.contains(1));
}

void TestMessageWindow::shouldRaiseOutOfResourcesWhenTheTimerIsRefused()
{
    // Qt refuses timers for an object of another thread.
    QThread other;
    auto *window = new MessageWindow;
    window->moveToThread(&other);
    try {
        window->setTimer(1, 100);
        QFAIL("no exception");
    } catch (const EOutOfResources &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Not enough timers available"));
    }
    QVERIFY(!window->isTimerActive(1));
    delete window;
}

void TestMessageWindow::shouldShowAnEscapingExceptionAndTickOn()
{
    QStringList boxes;
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &, unsigned) {
        boxes.append(text);
        return int(MessageBoxResult::Ok);
    });
    int ticks = 0;
    MessageWindow window([&](int) {
        if (++ticks == 1)
            throw std::runtime_error("tick failed");
    });
    // The first tick throws. The test expects exactly one message box with the exception's text,
    // and later ticks must still arrive, so the timer survives the exception.
    window.setTimer(1, 10);
    QTRY_VERIFY(ticks >= 3);
    QCOMPARE(boxes, QStringList{QStringLiteral("tick failed")});
    QVERIFY(window.isTimerActive(1));
}

QTEST_MAIN(TestMessageWindow)
#include "tst_MessageWindow.moc"
