/*
 * Tests the application object's idle hook, its guard for escaped exceptions and its list of
 * forms. Each test installs handlers on the single Application instance through setOnIdle and
 * setMessageBoxFunction. cleanup clears both after every test, so a handler that captures a test's
 * locals is never called once that test has returned. The idle tests set a PaintedForm as the main
 * form, show it and wait with QTRY macros on a call count. They detach the main form before the
 * form goes out of scope.
 */
#include "Application.h"
#include "TForm.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>

namespace {
// Records whether its client area had been painted when the idle event came.
class PaintedForm : public TForm
{
public:
    // Watches the client widget rather than the form itself, so only paints of the client area set
    // painted.
    PaintedForm() { client()->installEventFilter(this); }
    bool painted = false;
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == client() && event->type() == QEvent::Paint)
            painted = true;
        // Returns what TForm's own filter returns, so watching never swallows the paint it
        // records.
        return TForm::eventFilter(watched, event);
    }
};
}

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void shouldRaiseFirstIdleOnlyAfterMainFormPainted();
    void shouldRaiseIdleAgainOnlyAfterNewEvents();
    void shouldShowEscapedExceptionAndGoOn();
    void shouldListFormsShownOrHidden();
};

void TestApplication::cleanup()
{
    Application::instance()->setOnIdle({});
    Application::instance()->setMessageBoxFunction({});
}

void TestApplication::shouldRaiseFirstIdleOnlyAfterMainFormPainted()
{
    PaintedForm form;
    Application *app = Application::instance();
    app->setMainForm(&form);
    bool paintedAtIdle = false;
    int calls = 0;
    QObject *sender = nullptr;
    bool doneStarted = false;
    // The handler records its arguments on the first call; done is read as it arrives, and the
    // test expects it to start true.
    app->setOnIdle([&](QObject *s, bool &done) {
        ++calls;
        sender = s;
        doneStarted = done;
        paintedAtIdle = form.painted;
        app->setOnIdle({}); // unhooks itself, as the setup build does
    });
    // Events that keep the queue busy must not let the idle event through early.
    for (int i = 0; i < 50; ++i)
        QTimer::singleShot(0, [] {});
    form.show();
    // QTRY_COMPARE spins the event loop until calls reaches 1 or the wait times out; the 50
    // zero-delay timers are already pending when show is called.
    QTRY_COMPARE(calls, 1);
    QVERIFY(paintedAtIdle);
    QCOMPARE(sender, app);
    QVERIFY(doneStarted);
    // Once unhooked nothing runs again, however often the loop idles.
    for (int i = 0; i < 5; ++i) {
        form.update();
        QTest::qWait(20);
    }
    QCOMPARE(calls, 1);
    app->setMainForm(nullptr);
}

void TestApplication::shouldRaiseIdleAgainOnlyAfterNewEvents()
{
    PaintedForm form;
    Application *app = Application::instance();
    app->setMainForm(&form);
    int calls = 0;
    app->setOnIdle([&](QObject *, bool &) { ++calls; });
    form.show();
    QTRY_VERIFY(calls >= 1);
    const int settled = calls;
    // With the queue empty and nothing arriving, the handler is not called in a loop.
    QTest::qWait(100);
    // Allows at most two extra calls in 100 ms of quiet, so an idle raised again and again fails
    // while a stray event or two does not.
    QVERIFY2(calls <= settled + 2, qPrintable(QString::number(calls - settled)));
    const int before = calls;
    // One posted timer counts as a new event and must bring the handler back.
    QTimer::singleShot(0, [] {});
    QTRY_VERIFY(calls > before);
    app->setOnIdle({});
    app->setMainForm(nullptr);
}

void TestApplication::shouldShowEscapedExceptionAndGoOn()
{
    QStringList shown;
    unsigned style = 0;
    Application::instance()->setMessageBoxFunction([&](const QString &text, const QString &, unsigned s) {
        shown << text;
        style = s;
        return MessageBoxResult::Ok;
    });
    // Guarded must catch the exception, pass its text to the message box function and return, so
    // the second Guarded call still runs.
    Guarded([] { throw std::runtime_error("Not enough timers available"); });
    bool ranAfter = false;
    Guarded([&] { ranAfter = true; });
    QCOMPARE(shown, QStringList{QStringLiteral("Not enough timers available")});
    // Only the bits under 0xF0 are compared, so other flags in the style may vary.
    QCOMPARE(style & 0xF0, unsigned(MessageBoxStyle::IconStop));
    QVERIFY(ranAfter);
}

void TestApplication::shouldListFormsShownOrHidden()
{
    // Both forms have no parent and a is never shown, so forms() must list hidden forms too, in
    // the order they were created.
    auto *a = new TForm;
    auto *b = new TForm;
    b->show();
    const QList<TForm *> forms = Application::instance()->forms();
    QVERIFY(forms.contains(a));
    QVERIFY(forms.contains(b));
    QVERIFY(forms.indexOf(a) < forms.indexOf(b));
    delete a;
    // Deleting a form removes it from the list at once, without a turn of the event loop.
    QVERIFY(!Application::instance()->forms().contains(a));
    delete b;
}

QTEST_MAIN(TestApplication)
#include "tst_Application.moc"
