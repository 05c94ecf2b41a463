/*
 * Provides the application singleton that runs the main form and raises OnIdle once the event
 * queue has drained. While a handler is set, it filters every event. A low-priority sentinel
 * posted to itself counts as idle only if no other event passed the filter since it was posted.
 * Idle starts only after the main form's first paint. A handler that reports done waits for the
 * next event; one that reports not done runs again when the queue next drains.
 */
#include "Application.h"

#include "TForm.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace {
const QEvent::Type sentinelType = static_cast<QEvent::Type>(QEvent::registerEventType());
}

Application *Application::instance()
{
    // QPointer becomes null if the instance dies with its parent, so the next call makes a new
    // one.
    static QPointer<Application> app;
    if (!app)
        app = new Application(QCoreApplication::instance());
    return app;
}

Application::Application(QObject *parent)
    : QObject(parent)
{
}

void Application::setOnIdle(IdleEvent handler)
{
    m_onIdle = std::move(handler);
    watchIdle();
}

void Application::setMainForm(TForm *form)
{
    if (TForm::mainForm() == form)
        return;
    TForm::setMainForm(form);
    // A new main form must paint once before idle is raised again.
    m_firstPaintSeen = false;
    watchIdle();
}

void Application::watchIdle()
{
    // Watching every event costs a little; do it only while somebody waits for idle.
    const bool want = bool(m_onIdle);
    if (want == m_filtering)
        return;
    m_filtering = want;
    if (want) {
        qApp->installEventFilter(this);
        if (m_firstPaintSeen)
            postSentinel();
    } else {
        qApp->removeEventFilter(this);
        m_waitingForEvent = false;
    }
}

void Application::postSentinel()
{
    m_waitingForEvent = false;
    m_eventsSincePost = 0;
    // The counters reset even while a sentinel is queued, so the queued one is judged from this
    // point; at most one is ever posted.
    if (m_sentinelPosted)
        return;
    m_sentinelPosted = true;
    QCoreApplication::postEvent(this, new QEvent(sentinelType), Qt::LowEventPriority);
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    // The sentinel is not counted, or it would always find one event. Returning false lets it
    // reach customEvent.
    if (event->type() == sentinelType)
        return false;
    ++m_eventsSincePost;
    if (!m_firstPaintSeen && event->type() == QEvent::Paint && watched->isWidgetType() && TForm::mainForm()
        && static_cast<QWidget *>(watched)->window() == TForm::mainForm()) {
        m_firstPaintSeen = true;
        postSentinel();
    } else if (m_waitingForEvent) {
        postSentinel();
    }
    return false;
}

void Application::customEvent(QEvent *event)
{
    if (event->type() != sentinelType)
        return;
    m_sentinelPosted = false;
    // m_inIdle stops the handler from running again if it spins a nested event loop.
    if (!m_onIdle || !m_firstPaintSeen || m_inIdle)
        return;
    // Example: after the post, a timer event and a paint arrive, so the count is 2 and the
    // sentinel is posted again. When it next arrives with a count of 0, the handler runs.
    if (m_eventsSincePost > 0) {
        // Something else ran since the sentinel was posted: the queue was not empty yet.
        postSentinel();
        return;
    }
    bool done = true;
    IdleEvent handler = m_onIdle; // the handler may unhook itself while it runs
    m_inIdle = true;
    guarded([&] { handler(this, done); });
    m_inIdle = false;
    if (!m_onIdle)
        return;
    if (done)
        m_waitingForEvent = true;
    else
        postSentinel();
}

int Application::run()
{
    // The program ends only when the main form closes, not when its last window closes.
    qApp->setQuitOnLastWindowClosed(false);
    if (TForm *mainForm = TForm::mainForm()) {
        connect(mainForm, &TForm::closed, qApp, [] { QCoreApplication::exit(0); });
        mainForm->showForm();
    }
    return QApplication::exec();
}

void Application::showException(const std::exception &error)
{
    ShowException(error);
}

void Application::showException(const QString &message)
{
    ShowException(message);
}

int Application::messageBox(const QString &text, const QString &caption, unsigned style)
{
    return ShowMessageBox(text, caption, style);
}

void Application::setMessageBoxFunction(MessageBoxFunction function)
{
    SetMessageBoxFunction(std::move(function));
}

QSize Application::screenSize() const
{
    return TForm::screenSize();
}
