#include "TPopupForm.h"

#include "Application.h"
#include "BoardSurface.h"
#include "Control.h"
#include "Cursor.h"
#include "Geometry.h"
#include "TButton.h"
#include "TCustomPanel.h"
#include "TMemo.h"
#include "TRadioPanel.h"
#include "TStatusBar.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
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
    emit activeChanged(active);
    TForm::activationChanged(active);
}

void TPopupForm::closeEvent(QCloseEvent *event)
{
    Guarded([this] { emit closing(); });
    TForm::closeEvent(event);
}

TPopupForm *TPopupForm::Build(Component *owner, const Design &design)
{
    auto *popup = new TPopupForm(owner);
    popup->setAutoScroll(false);
    popup->setBorderStyle(Vcl::bsSizeToolWin);
    popup->setFormStyle(Vcl::fsStayOnTop);

    TRadioPanel *panel = design.panel;
    int memoHeight = 58;
    int panelLeft = 0;
    int panelTop = 0;
    if (panel) {
        memoHeight = panel->memoHeight();
        popup->setOnActivate(panel->onActivate());
        popup->setOnDeactivate(panel->onDeactivate());
        panelLeft = Left(panel);
        panelTop = Top(panel);
        SetBounds(panel, 0, 0, panel->width(), panel->height());
        popup->setClientSize(panel->width(), panel->height() + memoHeight + 51);
        panel->setParent(popup->client());
        panel->show();
        SetAnchors(panel, panel->finalAnchors());
        panel->setInPopup();
    } else {
        popup->setOuterSize(194, 141);
    }

    popup->setCaption(design.caption); // also its accessible name
    popup->setAccessibleDescription(panel ? panel->lines().join(u' ').simplified() : design.description);
    popup->growToOuterSize(194, 122);
    popup->KeepSizeAsMinimum();
    popup->setTag(design.tag);
    popup->setPosition(Vcl::poDesigned);

    // The board image's coordinates on its window, taken as screen coordinates.
    QWidget *board = design.board;
    int left = 0;
    int top = 0;
    if (board && panel && isClass(board, "TBoardImage")) {
        const auto *surface = dynamic_cast<const BoardSurface *>(board);
        left = Left(board) - (surface->designLeft() - panelLeft);
        top = Top(board) - (surface->designTop() - panelTop);
    } else if (board && panel) {
        left = Left(board);
        top = Top(board);
    } else if (board) {
        left = Left(board);
        top = Top(board) + Height(board) + 38;
    }

    const int cw = popup->clientWidth();
    const int ch = popup->clientHeight();
    QWidget *client = popup->client();
    auto *status = new TStatusBar(popup);
    status->setName(QStringLiteral("PopupStatus"));
    status->setParent(client);
    status->setSizeGripEnabled(false);
    SetBounds(status, 0, ch - 19, cw, 19);
    SetAnchors(status, Vcl::akLeft | Vcl::akRight | Vcl::akBottom);
    popup->setPopupStatus(status);

    const auto addButton = [&](const char *name, const char *caption, int buttonLeft, Vcl::TAnchors anchors,
                               NotifyEvent handler) {
        auto *button = new TButton(popup);
        button->setName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setParent(client);
        SetBounds(button, buttonLeft, ch - 44, 58, 25);
        SetAnchors(button, anchors);
        button->setOnClick(std::move(handler));
        return button;
    };
    QPointer<TPopupForm> self(popup);
    addButton("PreviousButton", "Previous", 6, Vcl::akLeft | Vcl::akBottom, [self](QObject *) {
        if (self)
            emit self->tourStepRequested(-1);
    });
    addButton("NextButton", "Next", Div(cw - 58, 2), Vcl::akBottom, [self](QObject *) {
        if (self)
            emit self->tourStepRequested(1);
    });
    TButton *done = addButton("DoneButton", "Done", cw - 64, Vcl::akRight | Vcl::akBottom, [self](QObject *) {
        if (self)
            self->close();
    });

    auto *memo = new TMemo(popup);
    memo->setName(QStringLiteral("StatusMemo"));
    memo->setParent(client);
    SetBounds(memo, 6, ch - 50 - memoHeight, cw - 12, memoHeight);
    SetAnchors(memo, Vcl::akLeft | Vcl::akTop | Vcl::akRight | Vcl::akBottom);
    memo->setReadOnly(true);
    memo->setScrollBars(Vcl::ssVertical);
    memo->clearLines();
    if (panel)
        memo->setLines(panel->lines());

    // Kept on the primary screen, checked once, with the frame as soon as it is known.
    popup->placeAt(left, top, true);
    popup->setFirstFocus(panel ? static_cast<QWidget *>(panel) : done);
    return popup;
}

void TPopupForm::Open()
{
    showForm();
    FocusPopup();
}
