#include "TForm.h"

#include "AccessibleFactory.h"
#include "Control.h"
#include "Cursor.h"
#include "FormAccessible.h"
#include "Fonts.h"
#include "FrameExtentsWatcher.h"
#include "MessageBoxes.h"
#include "TMainMenu.h"
#include "X11Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHash>
#include <QHideEvent>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// How long a window manager is given to grant an activation before it is asked again.
constexpr int ActivationRetryMs = 250;
// Windows a window manager minimises as one group are heard minimised within this time.
constexpr qint64 GroupMinimiseMs = 500;

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// QT_LOGGING_RULES="settings.forms.debug=true" follows activation requests and changes.
Q_LOGGING_CATEGORY(lcForms, "settings.forms", QtWarningMsg)
// The window whose activation was asked last and has not been seen active since.
QPointer<TForm> activationPending;

// Keeps the last few sizes or places the program gave a window, which a window manager may
// answer with later.
template<class T>
void remember(QList<T> &given, T value)
{
    if (!given.contains(value))
        given.append(value);
    while (given.size() > 4)
        given.removeFirst();
}

// Frame margins seen on framed windows, by kind of window, for windows not yet framed.
QHash<int, QMargins> &knownMargins()
{
    static QHash<int, QMargins> margins;
    return margins;
}

QList<TForm *> &allForms()
{
    static QList<TForm *> forms;
    return forms;
}

QPointer<TForm> &theMainForm()
{
    static QPointer<TForm> form;
    return form;
}
} // namespace

TForm::TForm(Component *owner)
    : QWidget(nullptr)
    , Component(this)
    , m_client(new QWidget(this))
{
    // Before anything caches a plain interface for the window.
    InstallAccessibleFactory<TForm, FormAccessible>();
    setOwner(owner);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    setColor(clBtnFace);
    // The platform's window font, for windows that name none (a description may set another).
    setFont(DefaultWindowFont());
    if (FrameExtentsWatcher *watcher = FrameExtentsWatcher::installOnce())
        QObject::connect(watcher, &FrameExtentsWatcher::frameChanged, qApp, &TForm::frameExtentsChanged);
    allForms().append(this);
    updateFlags();
    setOuterSize(320, 240);
}

void TForm::frameExtentsChanged(quintptr window)
{
    const auto forms = allForms();
    for (TForm *form : forms) {
        if (!form->testAttribute(Qt::WA_WState_Created) || form->internalWinId() != window)
            continue;
        // Qt reads the new extents when it handles this same event, after the native filter.
        QMetaObject::invokeMethod(form, &TForm::frameChanged, Qt::QueuedConnection);
    }
}

TForm::~TForm()
{
    allForms().removeOne(this);
}

QList<TForm *> TForm::forms()
{
    return allForms();
}

TForm *TForm::mainForm()
{
    return theMainForm();
}

void TForm::setMainForm(TForm *form)
{
    theMainForm() = form;
}

QSize TForm::screenSize()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return QSize(800, 600);
}

int TForm::left() const { return frameGeometry().x(); }
int TForm::top() const { return frameGeometry().y(); }
void TForm::setLeft(int left) { move(left, top()); }
void TForm::setTop(int top) { move(left(), top); }

namespace {
// The frame around the client area, as the two boxes Qt reports stand.
QMargins marginsBetween(const QRect &frame, const QRect &inner)
{
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The window's outer box as the window manager announces it now, which is surer than what Qt
// last heard (a maximized window's frame, say, that lost its borders); otherwise when none is
// announced.
QRect announcedFrame(const QWidget *window, const QRect &otherwise)
{
    QMargins extents;
    return X11Window::FrameExtents(window, &extents) ? window->geometry().marginsAdded(extents) : otherwise;
}
} // namespace

QMargins TForm::frameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    if (frame != inner)
        return marginsBetween(frame, inner);
    return knownMargins().value(frameKind());
}

bool TForm::hasPointer() const
{
    if (!isVisible())
        return false;
    const QRect outer = announcedFrame(this, QRect(left(), top(), outerWidth(), outerHeight()));
    return outer.contains(CursorPos()) || X11Window::HasPointer(this);
}

int TForm::outerWidth() const
{
    const QMargins m = frameMargins();
    return width() + m.left() + m.right();
}

int TForm::outerHeight() const
{
    const QMargins m = frameMargins();
    return height() + m.top() + m.bottom();
}

void TForm::setOuterSize(int width, int height)
{
    askSize(SizeRule::Outer, QSize(width, height));
}

int TForm::clientWidth() const { return width(); }
int TForm::clientHeight() const { return height() - menuHeight(); }

void TForm::setClientSize(int width, int height)
{
    askSize(SizeRule::Client, QSize(width, height));
}

void TForm::askSize(SizeRule rule, QSize size)
{
    if (m_framed)
        m_minimumIsSize = false; // a minimum kept from the first size stays as it was
    m_sizeRule = rule;
    m_sizeAsked = size;
    m_outerFloor = QSize();
    applySize();
}

void TForm::growToOuterSize(int width, int height)
{
    m_outerFloor = QSize(width, height);
    applySize();
}

void TForm::setMinimumOuterSize(int width, int height)
{
    m_minimumOuter = QSize(width, height);
    m_minimumIsSize = false;
    applySize();
}

void TForm::KeepSizeAsMinimum()
{
    m_minimumIsSize = true;
    applySize();
}

void TForm::applySize()
{
    const QMargins m = frameMargins();
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    QSize target = size();
    if (m_sizeRule == SizeRule::Client)
        target = QSize(m_sizeAsked.width(), m_sizeAsked.height() + menuHeight());
    else if (m_sizeRule == SizeRule::Outer)
        target = m_sizeAsked - frame;
    if (m_outerFloor.isValid())
        target = target.expandedTo(m_outerFloor - frame);
    target = target.expandedTo(QSize(1, 1));
    if (m_minimumIsSize)
        m_minimumOuter = target + frame;
    if (m_minimumOuter.isValid())
        setMinimumSize((m_minimumOuter - frame).expandedTo(QSize(0, 0)));
    // A maximized window keeps the screen; its normal size is set again once it is restored.
    if (target != size() && !isMaximized() && !isFullScreen())
        resize(target);
    remember(m_sizesGiven, target);
    layoutClient();
}

void TForm::placeAt(int left, int top, bool keepOnScreen)
{
    m_placed = true;
    m_placeAsked = QPoint(left, top);
    m_keepOnScreen = keepOnScreen;
    applyPlacement();
}

void TForm::applyPlacement()
{
    if (!m_placed)
        return;
    QPoint at = m_placeAsked;
    if (m_position == Vcl::poMainFormCenter || m_position == Vcl::poOwnerFormCenter) {
        QWidget *centreOn = mainForm();
        if (m_position == Vcl::poOwnerFormCenter && owner())
            if (auto *ownerForm = qobject_cast<TForm *>(owner()->object()))
                centreOn = ownerForm;
        if (!centreOn || centreOn == this)
            return;
        const QRect frame = announcedFrame(centreOn, centreOn->frameGeometry());
        at = QPoint(frame.x() + (frame.width() - outerWidth()) / 2, frame.y() + (frame.height() - outerHeight()) / 2);
    } else if (m_position == Vcl::poScreenCenter || m_position == Vcl::poDesktopCenter) {
        const QSize screen = screenSize();
        at = QPoint((screen.width() - outerWidth()) / 2, (screen.height() - outerHeight()) / 2);
    }
    if (m_keepOnScreen) {
        // Checked once: a window wider than the screen ends left of it.
        const QSize screen = screenSize();
        if (at.x() < 0)
            at.setX(0);
        else if (at.x() + outerWidth() > screen.width())
            at.setX(screen.width() - outerWidth());
        if (at.y() < 0)
            at.setY(0);
        else if (at.y() + outerHeight() > screen.height())
            at.setY(screen.height() - outerHeight());
    }
    qCDebug(lcForms) << this << "placed at" << at << "outer" << outerWidth() << outerHeight() << "frame" << frameMargins();
    if (frameGeometry().topLeft() != at)
        move(at);
    remember(m_placesGiven, at);
}

void TForm::setKeepClearOf(const QList<QWidget *> &controls)
{
    m_keepClearOf.clear();
    for (QWidget *control : controls)
        m_keepClearOf.append(control);
}

void TForm::keepClear()
{
    QRect covered;
    QWidget *theirWindow = nullptr;
    for (const QPointer<QWidget> &control : std::as_const(m_keepClearOf)) {
        if (!control || !control->isVisible() || control->window() == this)
            continue;
        covered |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        theirWindow = control->window();
    }
    if (!theirWindow || !frameGeometry().intersects(covered)) {
        remember(m_placesGiven, frameGeometry().topLeft()); // the window manager's place stands
        return;
    }
    const QSize screen = screenSize();
    int top = covered.bottom() + 1;
    if (top + outerHeight() > screen.height())
        top = qMax(0, screen.height() - outerHeight());
    move(theirWindow->mapToGlobal(QPoint(0, 0)).x(), top);
    remember(m_placesGiven, frameGeometry().topLeft());
}

void TForm::setWindowStateValue(Vcl::TWindowState state)
{
    m_windowState = state;
}

void TForm::setFormStyle(Vcl::TFormStyle style)
{
    if (style == m_formStyle)
        return;
    m_formStyle = style;
    updateFlags();
}

void TForm::setBorderStyle(Vcl::TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    updateFlags();
}

void TForm::updateFlags()
{
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    if (m_borderStyle == Vcl::bsToolWindow || m_borderStyle == Vcl::bsSizeToolWin)
        flags = Qt::Tool;
    else if (m_borderStyle == Vcl::bsDialog)
        flags = Qt::Dialog;
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_borderStyle == Vcl::bsSizeable)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (m_borderStyle == Vcl::bsNone)
        flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_formStyle == Vcl::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (flags == windowFlags())
        return;
    qCDebug(lcForms) << this << "window flags" << flags << (wasVisible ? "shown again" : "");
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

int TForm::frameKind() const
{
    return int(windowFlags() & (Qt::WindowType_Mask | Qt::FramelessWindowHint));
}

void TForm::setColor(TColor color)
{
    m_color = color;
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, toQColor(color, palette()));
    m_client->setPalette(pal);
}

void TForm::setMenu(TMainMenu *menu)
{
    if (menu == m_menu)
        return;
    m_menu = menu;
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setNativeMenuBar(false);
    }
    if (m_menu)
        m_menu->attach(m_menuBar);
    layoutClient();
}

int TForm::menuHeight() const
{
    if (!m_menuBar || !m_menu)
        return 0;
    return m_menuBar->heightForWidth(qMax(1, width())) > 0 ? m_menuBar->heightForWidth(qMax(1, width()))
                                                         : m_menuBar->sizeHint().height();
}

void TForm::layoutClient()
{
    const int mh = menuHeight();
    if (m_menuBar) {
        m_menuBar->setGeometry(0, 0, width(), mh);
        m_menuBar->setVisible(mh > 0);
    }
    const QRect clientRect(0, mh, width(), qMax(0, height() - mh));
    if (m_client->geometry() != clientRect) {
        m_client->setGeometry(clientRect);
        Realign(m_client);
    }
}

void TForm::fitToControls()
{
    QRect box;
    const auto children = m_client->children();
    QList<QWidget *> controls;
    for (QObject *o : children) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        controls.append(w);
        box = box.isNull() ? w->geometry() : box.united(w->geometry());
    }
    if (controls.isEmpty())
        return;
    const int dx = -box.left();
    const int dy = -box.top();
    for (QWidget *w : controls)
        SetBounds(w, w->x() + dx, w->y() + dy, w->width(), w->height());
    setClientSize(box.width(), box.height());
}

void TForm::showForm()
{
    // A window is centred as it comes on screen, not when a visible one is brought forward.
    const bool comingOn = !isVisible();
    switch (comingOn ? m_position : Vcl::poDesigned) {
    case Vcl::poMainFormCenter:
    case Vcl::poOwnerFormCenter:
    case Vcl::poScreenCenter:
    case Vcl::poDesktopCenter:
        // Centred again at every showing, with the frame of the moment; again once known.
        m_placed = true;
        m_keepOnScreen = false;
        applyPlacement();
        break;
    default:
        break;
    }
    if (m_windowState == Vcl::wsMinimized) {
        showMinimized();
        return;
    }
    if (m_windowState == Vcl::wsMaximized)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    bringToFront();
}

void TForm::bringToFront()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    requestActivation();
}

void TForm::requestActivation()
{
    qCDebug(lcForms) << "activation asked for" << this << "active:" << QApplication::activeWindow();
    activateWindow();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // An X11 window manager busy with the click that led here (activating the window clicked)
    // can drop the request and leave no window active at all; then it is asked once more, unless
    // the window was active meanwhile or another was asked for since: a stale request would
    // take the focus from the window the user went to.
    activationPending = this;
    QTimer::singleShot(ActivationRetryMs, this, [this] {
        if (activationPending != this)
            return;
        activationPending = nullptr;
        if (isVisible() && !isMinimized() && !isActiveWindow() && !QGuiApplication::focusWindow())
            activateWindow();
    });
}

void TForm::setVisible(bool visible)
{
    if (visible && isWindow())
        belongToMainForm();
    qCDebug(lcForms) << this << (visible ? "show" : "hide") << (windowHandle() ? windowHandle()->winId() : 0)
                     << "resized" << testAttribute(Qt::WA_Resized) << "moved" << testAttribute(Qt::WA_Moved);
    if (visible && !isVisible() && isWindow()) {
        m_shownWith = QRect(frameGeometry().topLeft(), size());
        m_shownAtKnown = frameGeometry() != geometry();
    }
    QWidget::setVisible(visible);
    // Qt clears WM_TRANSIENT_FOR when it maps a window of a kind it deems not transient.
    if (visible && isWindow())
        belongToMainForm();
}

void TForm::belongToMainForm()
{
    // Without a transient parent each window would get a taskbar entry of its own and stay on
    // screen when the main window is minimised; the design has the main window own them.
    TForm *mainForm = TForm::mainForm();
    if (!mainForm || mainForm == this || !mainForm->windowHandle())
        return;
    if (!windowHandle())
        create();
    if (windowHandle()->transientParent() != mainForm->windowHandle())
        windowHandle()->setTransientParent(mainForm->windowHandle());
    if (testAttribute(Qt::WA_WState_Visible))
        X11Window::SetTransientFor(this, mainForm);
}

void TForm::loaded()
{
    if (m_onCreate)
        m_onCreate(this);
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        Guarded([this] { activationChanged(true); });
        break;
    case QEvent::WindowDeactivate:
        Guarded([this] { activationChanged(false); });
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::activationChanged(bool active)
{
    const NotifyEvent &handler = active ? m_onActivate : m_onDeactivate;
    if (handler)
        handler(this);
}

void TForm::closeEvent(QCloseEvent *event)
{
    Guarded([this] {
        if (m_onClose)
            m_onClose(this);
    });
    event->accept();
    hide();
    emit closed();
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutClient();
    learnMargins();
}

void TForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    learnMargins();
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    qCDebug(lcForms) << this << "hidden" << (event->spontaneous() ? "by the window system" : "");
    // Closed, the window loses its native window and its frame with it; the next showing is
    // framed anew, maybe before its margins are known.
    if (!event->spontaneous())
        m_reframe = true;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutClient();
    learnMargins();
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        qCDebug(lcForms) << this << (event->type() == QEvent::ActivationChange ? "active" : "state") << isActiveWindow() << windowState();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activationPending == this)
        activationPending = nullptr;
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (!isMinimized()) {
        // Restored from maximized, the window manager gives back a size the program gave.
        if (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized) {
            m_restored = true;
            // The restored size and frame may have arrived before this change (XWayland sends
            // them first); then no later notice would apply the designed size.
            QMetaObject::invokeMethod(this, &TForm::learnMargins, Qt::QueuedConnection);
        }
        return; // otherwise the frame is learnt when the window manager sets it
    }
    m_minimisedAt = monotonicMs();
    // Heard after the change is complete: the window manager minimises a main window's own
    // windows with it one after another, and Qt's own showMinimized shows the window after.
    QMetaObject::invokeMethod(this, [this] {
        if (isMinimized() && isVisible())
            Guarded([this] { minimised(); });
    }, Qt::QueuedConnection);
}

void TForm::minimised() {}

bool TForm::minimisedWithMainForm() const
{
    const TForm *mainForm = TForm::mainForm();
    if (!mainForm || mainForm == this)
        return false;
    if (mainForm->isMinimized())
        return true;
    return m_minimisedAt >= 0 && mainForm->m_minimisedAt >= 0
           && qAbs(m_minimisedAt - mainForm->m_minimisedAt) <= GroupMinimiseMs;
}

void TForm::frameChanged()
{
    // The frame is announced as the window manager takes the window on; its stay-on-top state
    // is looked at then too.
    if (isVisible() && (windowFlags() & Qt::WindowStaysOnTopHint))
        X11Window::KeepAbove(this);
    QMargins announced;
    const bool known = X11Window::FrameExtents(this, &announced);
    qCDebug(lcForms) << this << "frame announced" << (known ? announced : QMargins()) << "Qt has" << frameGeometry() << geometry()
                     << (m_reframe ? "being framed anew" : "");
    // Qt may learn the frame only later, with no event to the window. A window shown again in
    // the frame it was placed with is framed now: a move the user makes meanwhile must not be
    // taken for Qt's report of a window still being framed, and put back.
    if (m_reframe && known && announced == m_appliedMargins && frameGeometry() == geometry() && isVisible()) {
        m_reframe = false;
        return;
    }
    learnMargins();
}

void TForm::learnMargins()
{
    if (isMaximized() || isFullScreen() || isMinimized() || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // A window on its way to maximized fills the screen before Qt hears that it is maximized.
    if (frame == inner || frame.size() == screenSize())
        return;
    const QMargins m = marginsBetween(frame, inner);
    // A frame that does not enclose the window is Qt's guess while an X window manager takes a
    // new window on (the frame it has just made, still at the screen's corner); it is no frame.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return;
    knownMargins()[frameKind()] = m;
    // Shown again, the window is framed anew. Until the window manager has said so
    // (_NET_FRAME_EXTENTS), nobody can have sized or moved it: what Qt reports meanwhile (a new
    // window first heard at the screen's corner, at its layout's size) is put back to how it
    // was shown.
    const bool reframing = m_framed && m_reframe;
    QMargins announced;
    m_reframe = reframing && QGuiApplication::platformName() == QLatin1String("xcb")
                && !(X11Window::FrameExtents(this, &announced) && announced == m);
    // Sizes, minimums and places were computed with the frame guessed from windows of the same
    // kind, or with none; now that this window's own frame is known they are computed again,
    // unless the user has sized or moved the window since: a window manager answers with the
    // sizes and places it was given (a restored window with the size it had before it was
    // maximized, say), or with the client kept where it was as the frame changes.
    const bool newFrame = !m_framed || m != m_appliedMargins || reframing;
    const QSize sizeNow = reframing ? m_shownWith.size() : size();
    const bool sizeKept = !m_framed || (m_sizesGiven.contains(sizeNow) && (newFrame || m_restored));
    // A window placed before its native window existed may have had the place taken for its
    // client area's.
    const bool shownAtKnown = reframing && m_shownAtKnown;
    const QPoint placeNow = shownAtKnown ? m_shownWith.topLeft() : frame.topLeft();
    const bool placeKept = !m_framed || m_placesGiven.contains(placeNow) || (!shownAtKnown && m_placesGiven.contains(inner.topLeft()))
                           || m_placesGiven.contains(inner.topLeft() - QPoint(m_appliedMargins.left(), m_appliedMargins.top()));
    if (reframing && !sizeKept && size() != sizeNow)
        resize(sizeNow);
    if (shownAtKnown && !placeKept && frame.topLeft() != placeNow)
        move(placeNow);
    qCDebug(lcForms) << this << "frame" << m << "client" << inner << (newFrame ? "new" : "") << (sizeKept ? "size kept" : "")
                     << (placeKept ? "place kept" : "") << (reframing ? "reframed" : "") << (m_reframe ? "until announced" : "");
    m_framed = true;
    m_appliedMargins = m;
    if (sizeKept) {
        applySize();
        m_restored = false;
    } else if (newFrame)
        m_minimumIsSize = false; // the minimum stays as the window stood before the user sized it
    if (!newFrame)
        return;
    if (placeKept && m_placed)
        applyPlacement();
    else if (placeKept && m_position == Vcl::poDefaultPosOnly)
        keepClear();
}
