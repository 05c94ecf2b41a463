#include "TPopupForm.h"

#include "Application.h"
#include "Control.h"
#include "Cursor.h"
#include "TBoardHighlight.h"
#include "TCustomPanel.h"
#include "TStatusBar.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QHideEvent>
#include <QTimerEvent>

namespace {
// How often the pointer is looked at while it rests on the popup's frame: fast enough that the
// popup closes as the pointer leaves, rare enough to cost nothing.
constexpr int FrameWatchMs = 40;
}

TPopupForm::TPopupForm(Component *owner)
    : TForm(owner)
{
    // Qt tells a window that the pointer left it, but not that it left one of its controls
    // for a place outside the window; hear every control's leave as well.
    watch(this);
}

TPopupForm::~TPopupForm() = default;

TBoardHighlight *TPopupForm::highlight() const { return m_highlight; }
void TPopupForm::setHighlight(TBoardHighlight *circle) { m_highlight = circle; }
TStatusBar *TPopupForm::popupStatus() const { return m_popupStatus; }
void TPopupForm::setPopupStatus(TStatusBar *statusBar) { m_popupStatus = statusBar; }

void TPopupForm::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    const auto children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

bool TPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    const bool ours = widget && widget->window() == this;
    if (!ours) {
        // Heard while the pointer was on the frame, or in the popup: it entered another window's
        // control, before the next look at it or with no leave heard here (Qt can lose track of
        // the pointer in a window when another is shown or activated); this popup closes first,
        // as it would have on leaving.
        if (event->type() == QEvent::Enter && widget && (m_frameWatch.isActive() || m_closeOnLeave))
            Guarded([this] { PointerLeft(); });
        return TForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ChildAdded) {
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        if (child && !child->isWindow())
            watch(child);
    } else if (event->type() == QEvent::Leave) {
        Guarded([this] { PointerLeft(); });
    }
    return TForm::eventFilter(watched, event);
}

void TPopupForm::setCloseOnLeave(bool value)
{
    m_closeOnLeave = value;
    listenElsewhere();
    // Arrived straight on the caption bar or a border, the pointer never entered the client
    // area, so no leave of it will come.
    if (value && isVisible() && !geometry().contains(CursorPos()))
        watchFrame(true);
}

void TPopupForm::watchFrame(bool on)
{
    if (on == m_frameWatch.isActive())
        return;
    if (on)
        m_frameWatch.start(FrameWatchMs, this);
    else
        m_frameWatch.stop();
    listenElsewhere();
}

void TPopupForm::listenElsewhere()
{
    const bool listen = m_frameWatch.isActive() || m_closeOnLeave;
    if (listen == m_listeningElsewhere)
        return;
    m_listeningElsewhere = listen;
    if (listen)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void TPopupForm::PointerLeft()
{
    if (!m_closeOnLeave || !isVisible())
        return;
    if (!hasPointer()) {
        watchFrame(false);
        close();
    } else {
        // On the caption bar or a border: they belong to the window manager, which tells the
        // program nothing when the pointer goes on from there, so look until it has left. Left
        // for the client area, the pointer is looked at once more: a window manager that moved
        // the popup from under it tells Qt the new place only a moment after the leave.
        watchFrame(true);
    }
}

void TPopupForm::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_frameWatch.timerId()) {
        TForm::timerEvent(event);
        return;
    }
    Guarded([this] {
        if (isMinimized())
            return; // minimised with the main window: the pointer is looked at once it is back
        if (!m_closeOnLeave || !isVisible() || geometry().contains(CursorPos()))
            watchFrame(false);
        else
            PointerLeft();
    });
}

void TPopupForm::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous()) // a window manager's minimising hides it only for a while
        watchFrame(false);
    TForm::hideEvent(event);
}

void TPopupForm::minimised()
{
    if (minimisedWithMainForm())
        return;
    close();
}

void TPopupForm::FocusPopup()
{
    QWidget *target = focusWidget();
    if (!target)
        target = m_firstFocus;
    requestActivation();
    raise();
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    // Until the window manager activates the window Qt reports no focus change; the panels
    // the focus now lies in must still hear that it entered them.
    for (QWidget *w = target; w && w != this; w = w->parentWidget())
        if (auto *panel = qobject_cast<TCustomPanel *>(w))
            panel->notifyEnter();
}

void TPopupForm::activationChanged(bool active)
{
    if (m_highlight)
        m_highlight->SetPopupActive(active, true);
    TForm::activationChanged(active);
}
