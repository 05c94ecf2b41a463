#include "TBoardHighlight.h"

#include "Application.h"
#include "BoardSurface.h"
#include "Canvas.h"
#include "Cursor.h"
#include "HighlightAccessible.h"
#include "HighlightMenus.h"
#include "RingBlend.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "X11Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>

using namespace BoardView;

namespace {
// How often the resting pointer is looked at after a menu or a grab had it.
constexpr int PointerWatchMs = 40;

Q_LOGGING_CATEGORY(lcHover, "settings.hover", QtWarningMsg)

// What a screen reader says a circle of the kind is.
QString accessibleKind(THighlightType type)
{
    switch (type) {
    case htOptions: return QStringLiteral("information highlight");
    case htSettings: return QStringLiteral("settings highlight");
    case htCalibration: return QStringLiteral("calibration highlight");
    }
    return QStringLiteral("settings highlight");
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool startsIdentifier(QChar c)
{
    return isAsciiLetter(c) || c == u'_';
}

bool continuesIdentifier(QChar c)
{
    return startsIdentifier(c) || (c >= u'0' && c <= u'9');
}

bool isIdentifier(const QString &text)
{
    if (text.isEmpty() || !startsIdentifier(text.front()))
        return false;
    for (QChar c : text)
        if (!continuesIdentifier(c))
            return false;
    return true;
}

QString identifierStem(const QString &title)
{
    if (title.isEmpty() || isIdentifier(title))
        return title;
    qsizetype start = 0;
    while (start < title.size() && !startsIdentifier(title.at(start)))
        ++start;
    QString stem;
    for (qsizetype i = start; i < title.size(); ++i)
        if (i == start || continuesIdentifier(title.at(i)))
            stem += title.at(i);
    return stem;
}

// The circle of board at the global point, as Qt finds the widget under the pointer; null
// when none is there.
TBoardHighlight *circleAt(QWidget *board, const QPoint &global)
{
    return board ? qobject_cast<TBoardHighlight *>(board->childAt(board->mapFromGlobal(global))) : nullptr;
}

} // namespace

TBoardHighlight::TBoardHighlight(QWidget *parent)
    : QWidget(parent)
    , Component(this)
    , MouseEvents(this)
{
    // Before anything asks for the circle's interface and caches a plain one.
    HighlightAccessible::install(&staticMetaObject,
                                 [](QWidget *circle) { static_cast<TBoardHighlight *>(circle)->Press(); });
    resize(65, 65);
    setHighlightType(htSettings);
    // The Tab key only: a click or the pointer never focuses a circle, so the pointer's way with
    // it, and its pixels, stay as they are.
    setFocusPolicy(Qt::TabFocus);
}

TBoardHighlight::~TBoardHighlight()
{
    // Freed before the circle is half gone: a popup going away may still report its
    // deactivation, and it must not reach this circle any more.
    if (m_popup) {
        disconnect(m_popup, nullptr, this, nullptr);
        delete m_popup;
    }
}

TRadioPanel *TBoardHighlight::radioPanel() const { return m_radioPanel; }
TMainMenu *TBoardHighlight::boardMenu() const { return m_boardMenu; }
TPopupForm *TBoardHighlight::popup() const { return m_popup; }

void TBoardHighlight::setHighlightType(THighlightType type)
{
    if (type == m_highlightType)
        return;
    m_highlightType = type;
    const RingBlend::RingStyle style = RingBlend::StyleOf(type);
    m_ringColor = style.color;
    m_restIntensity = style.rest;
    m_litIntensity = style.lit;
    m_glowIntensity = style.glow;
    setAccessibleDescription(accessibleKind(type));
    update();
}

void TBoardHighlight::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_plainTitle = QString(title).remove(u'&');
    m_nameStem = identifierStem(title);
    setAccessibleName(m_plainTitle);
}

void TBoardHighlight::setRadioPanel(TRadioPanel *panel)
{
    if (panel == m_radioPanel)
        return;
    if (panel && parentWidget()) {
        const auto siblings = parentWidget()->children();
        for (QObject *child : siblings) {
            auto *other = qobject_cast<TBoardHighlight *>(child);
            if (!other || other == this || !isClass(other, "TBoardHighlight") || other->m_radioPanel != panel)
                continue;
            if (other->m_title != m_title || other->m_highlightType != m_highlightType)
                return; // the panel belongs to another group
        }
    }
    m_radioPanel = panel;
}

QList<TBoardHighlight *> TBoardHighlight::LinkedCircles() const
{
    QList<TBoardHighlight *> linked;
    QWidget *parent = parentWidget();
    if (!isClass(parent, "TBoardImage"))
        return linked;
    const auto children = parent->children();
    for (QObject *child : children) {
        auto *circle = qobject_cast<TBoardHighlight *>(child);
        if (circle && isClass(circle, "TBoardHighlight") && circle->m_title == m_title
            && circle->m_highlightType == m_highlightType)
            linked.append(circle);
    }
    return linked;
}

QList<QPointer<TBoardHighlight>> TBoardHighlight::LinkedSnapshot() const
{
    // Passing a notification on runs handlers and reorders the parent's children; walk a
    // copy taken before, and skip circles freed on the way.
    QList<QPointer<TBoardHighlight>> snapshot;
    for (TBoardHighlight *circle : LinkedCircles())
        snapshot.append(circle);
    return snapshot;
}

void TBoardHighlight::MouseEnter(int param)
{
    if (m_lit)
        return;
    m_lit = true;
    update();
    if (m_createPopup)
        ShowPopup();
    if (param == 1)
        return;
    for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot())
        if (circle)
            circle->MouseEnter(1);
}

void TBoardHighlight::MouseLeave(int param)
{
    if (!m_lit)
        return;
    if (m_popup && !m_pinned) {
        if (m_popup->hasPointer()) {
            // The pointer moved from the circle into its popup.
            m_popup->setCloseOnLeave(true);
            Pin();
        } else {
            m_popup->close();
        }
    }
    if (param == 1)
        return;
    for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot())
        if (circle)
            circle->MouseLeave(1);
}

void TBoardHighlight::Click()
{
    if (m_onClick)
        m_onClick(this);
    Pin();
}

void TBoardHighlight::Press()
{
    MouseEnter(0);
    Click();
}

void TBoardHighlight::Pin()
{
    // Only a popup on screen is pinned. The pointer can rest on a circle while its group's
    // popup closes (from the menu with the keyboard, say); a click there would otherwise check
    // the menu item of a hidden popup, so that the next choice of the item only "closes" it,
    // and ask to focus a window that is not shown.
    if (m_popup && m_popup->isVisible()) {
        m_pinned = true;
        SetMenuChecked(true);
    }
    for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot()) {
        if (!circle || !circle->m_popup || !circle->m_popup->isVisible())
            continue;
        circle->m_pinned = true;
        circle->SetMenuChecked(true);
        circle->m_popup->FocusPopup();
    }
}

void TBoardHighlight::SetPopupActive(bool active, bool withLinked)
{
    m_popupActive = active;
    raise();
    update();
    if (!withLinked)
        return;
    // Raising reorders the parent's children; the list was taken before any of that.
    for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot())
        if (circle && circle != this)
            circle->SetPopupActive(active, false);
}

void TBoardHighlight::Unlight()
{
    m_lit = false;
    update();
}

const QImage &TBoardHighlight::shownImage() const
{
    if (m_lit && m_popupActive)
        return m_glowImage;
    if (m_lit || m_popupActive)
        return m_litImage;
    return m_restImage;
}

QImage TBoardHighlight::Background() const
{
    QWidget *parent = parentWidget();
    if (const auto *board = dynamic_cast<const BoardSurface *>(parent))
        return board->PaintedArea(geometry());
    QImage image(size(), QImage::Format_RGB32);
    image.fill(parent ? parent->palette().color(parent->backgroundRole()) : palette().color(QPalette::Window));
    return image;
}

void TBoardHighlight::RenderImages()
{
    RingBlend::RingImages images =
        RingBlend::Blend(Background(), {m_ringColor, m_restIntensity, m_litIntensity, m_glowIntensity});
    m_restImage = std::move(images.rest);
    m_litImage = std::move(images.lit);
    m_glowImage = std::move(images.glow);
}

void TBoardHighlight::paintEvent(QPaintEvent *)
{
    Guarded([this] { Paint(); });
}

void TBoardHighlight::Paint()
{
    if (!m_firstPaintDone)
        FirstPaint();
    const QImage &image = shownImage();
    if (!image.isNull())
        BlockCopy(this, image);
    if (hasFocus())
        PaintFocusMark();
}

void TBoardHighlight::PaintFocusMark()
{
    // Pixel by pixel, so that a denser screen scales the dots as blocks rather than blurring a
    // line.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const auto dot = [&painter](int x, int y) {
        painter.fillRect(x, y, 1, 1, ((x + y) & 1) ? Qt::white : Qt::black);
    };
    for (int x = 0; x < w; ++x) {
        dot(x, 0);
        dot(x, h - 1);
    }
    for (int y = 1; y < h - 1; ++y) {
        dot(0, y);
        dot(w - 1, y);
    }
}

void TBoardHighlight::FirstPaint()
{
    RenderImages();
    QWidget *parent = parentWidget();
    if (isClass(parent, "TBoardImage")) {
        m_boardMenu = dynamic_cast<const BoardSurface *>(parent)->menu();
        BuildMenu();
        OrderTabs();
    } else {
        m_boardMenu = nullptr;
    }
    m_firstPaintDone = true;
}

void TBoardHighlight::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The pointer rested here while a menu or a grab had it: giving it back is no entry.
    const bool givenBack = m_pointerKept;
    StopPointerWatch();
    qCDebug(lcHover) << objectName() << "entry" << (givenBack ? "given back" : "") << CursorPos();
    if (givenBack)
        return;
    // Qt can pass an entry on to the widget it last had under the pointer when a window closes
    // over another part of the main window; the pointer is not here then.
    if (!rect().contains(mapFromGlobal(CursorPos())))
        return;
    // The X server's entry while a window of the program that covers the circle is still being
    // mapped (the group coming back from the taskbar); the pointer is that window's.
    if (X11Window::CoveredAt(this, CursorPos())) {
        qCDebug(lcHover) << objectName() << "entry under another window of the program";
        return;
    }
    // Lit still, because the pointer went on into the group's popup: the pointer is back before
    // the popup heard it leave (a window manager moved the popup from under it, say).
    m_enteredWhileLit = false;
    if (m_lit) {
        TPopupForm *popup = m_popup;
        for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot())
            if (!popup && circle)
                popup = circle->m_popup;
        m_enteredWhileLit = popup && popup->isVisible() && popup->closeOnLeave();
    }
    Guarded([this] { MouseEnter(0); });
}

void TBoardHighlight::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    StopPointerWatch();
    qCDebug(lcHover) << objectName() << "leave" << (QApplication::activePopupWidget() ? "to a menu" : "");
    // Another client's grab (a window manager's binding, say) takes the pointer where it rests,
    // and Qt reports that as leaving and the grab's end as a fresh entry: for the person at the
    // screen the pointer never left, and the popup would close and open again, or open from a
    // circle whose popup the user had just closed. The X server still has the pointer here,
    // over this window, on this circle.
    if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget()
        && circleAt(parentWidget(), CursorPos()) == this && X11Window::HasPointer(window())) {
        qCDebug(lcHover) << objectName() << "pointer kept by a grab";
        WatchKeptPointer();
        return;
    }
    m_enteredWhileLit = false;
    // A menu opened from the keyboard takes the pointer without moving it, and Qt reports that
    // as leaving; the circle would close its group's popup and open it again when the menu
    // closes, taking the activation from what the menu chose.
    if (QWidget *menu = QApplication::activePopupWidget()) {
        if (m_menuOver != menu) {
            m_menuOver = menu;
            menu->installEventFilter(this);
        }
        return;
    }
    Guarded([this] { MouseLeave(0); });
}

bool TBoardHighlight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menuOver && event->type() == QEvent::Hide) {
        m_menuOver->removeEventFilter(this);
        m_menuOver = nullptr;
        qCDebug(lcHover) << objectName() << "menu closed, pointer at" << CursorPos();
        if (rect().contains(mapFromGlobal(CursorPos()))) {
            // Qt may give no entry back, and then no leave either when the pointer goes; it
            // may also give the entry back only at the next motion.
            WatchKeptPointer();
        } else {
            QMetaObject::invokeMethod(this, [this] { Guarded([this] { MouseLeave(0); }); }, Qt::QueuedConnection);
        }
    } else if (m_pointerKept && event->type() == QEvent::MouseMove && watched->isWindowType()) {
        // A motion out of the circle and back between two looks at the pointer would make the
        // real entry look like the one given back.
        const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
        if (!isVisible() || !rect().contains(mapFromGlobal(global.toPoint())))
            KeptPointerGone();
    }
    return QWidget::eventFilter(watched, event);
}

void TBoardHighlight::WatchKeptPointer()
{
    if (m_pointerKept)
        return;
    m_pointerKept = true;
    m_pointerWatch.start(PointerWatchMs, this);
    qApp->installEventFilter(this);
}

void TBoardHighlight::StopPointerWatch()
{
    if (!m_pointerKept)
        return;
    m_pointerKept = false;
    m_pointerWatch.stop();
    qApp->removeEventFilter(this);
}

void TBoardHighlight::KeptPointerGone()
{
    qCDebug(lcHover) << objectName() << "kept pointer gone";
    StopPointerWatch();
    m_enteredWhileLit = false;
    Guarded([this] { MouseLeave(0); });
}

void TBoardHighlight::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_pointerWatch.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (isVisible() && rect().contains(mapFromGlobal(CursorPos())))
        return;
    KeptPointerGone();
}

// The circle takes every mouse event over it, as a control that holds the mouse while a button
// is down: its parent hears none of them.

void TBoardHighlight::mousePressEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click through here too.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
    Guarded([this, event] { raiseMouseEvent(event); });
}

void TBoardHighlight::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    Guarded([this, event] { raiseMouseEvent(event); });
}

void TBoardHighlight::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicked = event->button() == Qt::LeftButton && m_pressed;
    if (clicked)
        m_pressed = false;
    event->accept();
    Guarded([this, event, clicked] {
        if (clicked && rect().contains(event->position().toPoint()))
            Click();
        raiseMouseEvent(event);
    });
}

void TBoardHighlight::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            Guarded([this] { Press(); });
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TBoardHighlight::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window that is activated with no control holding its focus hands the focus to the
    // first control that the Tab key reaches, which would mark a circle the user never chose.
    // The window itself holds the focus until the user moves it; a circle shows before its
    // window is activated.
    QWidget *w = window();
    if (!w->focusWidget())
        w->setFocus(Qt::OtherFocusReason);
}

void TBoardHighlight::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void TBoardHighlight::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TBoardHighlight::ShowPopup()
{
    if (m_popup) {
        // Shown again as the user left it: same place and size, not focused again.
        if (m_popup->isHidden())
            m_pinned = false;
        m_popup->bringToFront();
        return;
    }
    const qint64 typeTag = qint64(m_highlightType);
    const auto forms = Application::instance()->forms();
    for (TForm *form : forms)
        if (form->caption() == m_plainTitle && form->tag() == typeTag)
            return; // the group's popup, held (and shown) by a linked circle

    m_pinned = false;
    TPopupForm::Design design;
    design.caption = m_plainTitle;
    design.description = accessibleDescription();
    design.tag = typeTag;
    design.panel = m_radioPanel;
    design.board = parentWidget();
    m_popup = TPopupForm::Build(this, design);
    connect(m_popup, &TPopupForm::activeChanged, this, [this](bool active) { SetPopupActive(active, true); });
    connect(m_popup, &TPopupForm::closing, this, &TBoardHighlight::PopupClosed);
    connect(m_popup, &TPopupForm::tourStepRequested, this, &TBoardHighlight::StepTour);
    m_popup->Open();
}

void TBoardHighlight::PopupClosed()
{
    SetMenuChecked(false);
    const QPoint cursor = CursorPos();
    const bool closedUnderPointer = m_popup && !m_closingFromMenu && m_popup->frameGeometry().contains(cursor);
    if (m_popup)
        m_popup->setCloseOnLeave(false);
    Unlight();
    QPointer<TBoardHighlight> pointerOn;
    if (m_enteredWhileLit)
        pointerOn = this;
    m_enteredWhileLit = false;
    for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot()) {
        if (!circle)
            continue;
        circle->Unlight();
        if (circle->m_enteredWhileLit && !pointerOn)
            pointerOn = circle;
        circle->m_enteredWhileLit = false;
    }
    // The popup closed from under the resting pointer (its own button clicked, say): the circle
    // it uncovers has the pointer now. Qt may tell it of no entry when the window under the
    // pointer goes away while another is shown and activated (KWin).
    if (!pointerOn && closedUnderPointer)
        pointerOn = circleAt(parentWidget(), cursor);
    // The pointer came back to a circle of the group while the popup was closing, or was left
    // on one by the popup: the circle is entered now, as if the pointer had come once the popup
    // was gone.
    if (pointerOn)
        QMetaObject::invokeMethod(pointerOn, [pointerOn] {
            if (pointerOn && pointerOn->isVisible() && !pointerOn->m_lit && !pointerOn->m_pointerKept
                && !QApplication::activePopupWidget()
                && pointerOn->rect().contains(pointerOn->mapFromGlobal(CursorPos()))
                && !X11Window::CoveredAt(pointerOn, CursorPos()))
                Guarded([&pointerOn] { pointerOn->MouseEnter(0); });
        }, Qt::QueuedConnection);
}

void TBoardHighlight::StepTour(int step)
{
    const HighlightMenus::TourPlace place = HighlightMenus::FindTourPlace(m_boardMenu, m_highlightType, m_title);
    if (!place.typeMenu)
        return; // no menu, or the title is not listed: the popup stays
    if (m_popup)
        m_popup->close();
    // The circle is the sender, so the target always opens and pins, checked or not.
    if (const NotifyEvent handler = HighlightMenus::TourTarget(place, step)->onClick())
        handler(this);
}

TMenuItem *TBoardHighlight::GroupItem() const
{
    return HighlightMenus::GroupItem(m_boardMenu, m_highlightType, m_title);
}

void TBoardHighlight::BuildMenu()
{
    QPointer<TBoardHighlight> circle(this);
    HighlightMenus::ListGroup(m_boardMenu, m_highlightType, m_title, m_nameStem, [circle](QObject *sender) {
        if (circle)
            circle->MenuItemClick(sender);
    });
}

int TBoardHighlight::MenuPlace() const
{
    return HighlightMenus::MenuPlace(m_boardMenu, m_highlightType, m_title);
}

void TBoardHighlight::OrderTabs()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // The circles in their present tab order, which raising them does not change.
    QList<TBoardHighlight *> listed;
    for (QWidget *w = parent->nextInFocusChain(); w != parent; w = w->nextInFocusChain()) {
        auto *circle = qobject_cast<TBoardHighlight *>(w);
        if (circle && circle->parentWidget() == parent && circle->MenuPlace() >= 0)
            listed.append(circle);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const TBoardHighlight *a, const TBoardHighlight *b) {
        return a->MenuPlace() < b->MenuPlace();
    });
    // setTabOrder takes only widgets that accept the focus and judges order around the
    // window's whole cycle; the parent joins for the moment, so that the circles follow it
    // rather than merely each other.
    const Qt::FocusPolicy policy = parent->focusPolicy();
    parent->setFocusPolicy(Qt::TabFocus);
    QWidget *previous = parent;
    for (TBoardHighlight *circle : listed) {
        QWidget::setTabOrder(previous, circle);
        previous = circle;
    }
    parent->setFocusPolicy(policy);
}

void TBoardHighlight::SetMenuChecked(bool value)
{
    if (TMenuItem *item = GroupItem())
        item->setChecked(value);
}

void TBoardHighlight::MenuItemClick(QObject *sender)
{
    auto *item = qobject_cast<TMenuItem *>(sender);
    qCDebug(lcHover) << objectName() << "menu item" << (item ? item->objectName() : QString()) << "chosen, checked"
                     << (item && item->checked());
    if (item && isClass(item, "TMenuItem") && item->checked()) {
        if (m_popup) {
            // Closed on purpose, the popup does not open again from the circle it uncovers.
            const QScopedValueRollback<bool> fromMenu(m_closingFromMenu, true);
            m_popup->close();
            return;
        }
        for (const QPointer<TBoardHighlight> &circle : LinkedSnapshot())
            if (circle && circle->m_popup)
                circle->MenuItemClick(sender);
        return;
    }
    MouseEnter(0);
    Pin();
    MouseLeave(0);
}
