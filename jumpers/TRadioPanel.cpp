/*
 * Implements the option panel. It listens to the shared JumperClicks signal so that it can run the
 * radio rule on its own two-pin children. It maps the BiDi properties onto Qt's layout direction
 * and draws its optional black border after the panel's own paint. Mouse and context-menu input go
 * to its container helpers. The constructor sets the state the panel has on the main window;
 * FinalAnchors takes effect only once InPopup is set.
 */
#include "TRadioPanel.h"

#include "Application.h"
#include "Control.h"
#include "JumperClicks.h"
#include "TPopupMenu.h"
#include "TTwoJumper.h"

#include <QPainter>

TRadioPanel::TRadioPanel(QWidget *parent)
    : TCustomPanel(parent), ContainerMouseEvents(this), ResizeEvents(this)
{
    SetAnchors(this, Vcl::akLeft | Vcl::akTop);
    setBevelOuter(Vcl::bvNone);
    resize(194, 100);
    setVisible(false);
    // The signal comes from one shared instance, so every radio panel hears every two-pin click;
    // jumperToggled keeps only clicks on its own children.
    connect(&JumperClicks::instance(), &JumperClicks::toggled, this, &TRadioPanel::jumperToggled);
}

TRadioPanel::~TRadioPanel() = default;

QWidget *TRadioPanel::FirstTabControl() const
{
    // Walks the focus chain from the control after the panel until it comes back to the panel.
    // isAncestorOf drops controls elsewhere in the window.
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled())
            return w;
    return nullptr;
}

void TRadioPanel::showEvent(QShowEvent *event)
{
    TCustomPanel::showEvent(event);
    // A screen reader announces the focused control: a named combo box, not a plain container.
    setFocusProxy(FirstTabControl());
}

void TRadioPanel::setFinalAnchors(Vcl::TAnchors anchors)
{
    if (anchors == m_finalAnchors)
        return;
    m_finalAnchors = anchors;
    // Because of the early return, setting the same anchors again after InPopup does not reapply
    // them.
    if (m_inPopup)
        SetAnchors(this, anchors);
}

void TRadioPanel::jumperToggled(TTwoJumper *jumper)
{
    // Only a radio panel itself runs the rule; a class derived from it does not.
    if (jumper->parentWidget() == this && m_radioEnabled && isClass(this, "TRadioPanel"))
        RadioClick(jumper);
}

// Runs after the clicked jumper toggled itself. Example: A is closed and B and C are open, then B
// is clicked. B is already closed, A is opened and C stays open, so OnRadioChange fires. If the
// closed A is clicked instead, A's toggle opens it and the rule closes it again; that counts as a
// change, so OnRadioChange fires.
void TRadioPanel::RadioClick(TTwoJumper *jumper)
{
    bool changed = false;
    const QObjectList children = this->children();
    for (QObject *child : children) {
        // The exact-class test leaves out derived classes; qobject_cast then gives the typed
        // pointer.
        if (!isClass(child, "TTwoJumper"))
            continue;
        auto *twoPin = qobject_cast<TTwoJumper *>(child);
        if (!twoPin)
            continue;
        const bool closing = twoPin == jumper;
        if (twoPin->closed() != closing)
            changed = true;
        twoPin->setClosed(closing);
    }
    if (changed)
        if (const NotifyEvent handler = m_onRadioChange)
            handler(jumper);
}

Vcl::TBiDiMode TRadioPanel::biDiMode() const
{
    // In parent mode the value comes from the inherited direction, so any right-to-left mode reads
    // back as bdRightToLeft.
    if (!m_parentBiDiMode)
        return m_biDiMode;
    return layoutDirection() == Qt::RightToLeft ? Vcl::bdRightToLeft : Vcl::bdLeftToRight;
}

void TRadioPanel::setBiDiMode(Vcl::TBiDiMode mode)
{
    m_biDiMode = mode;
    m_parentBiDiMode = false;
    setLayoutDirection(mode == Vcl::bdLeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
}

void TRadioPanel::setParentBiDiMode(bool parent)
{
    if (parent == m_parentBiDiMode)
        return;
    m_parentBiDiMode = parent;
    // Turning it off reapplies the stored mode through setBiDiMode, which sets m_parentBiDiMode to
    // false once more.
    if (parent)
        unsetLayoutDirection();
    else
        setBiDiMode(m_biDiMode);
}

void TRadioPanel::setBorderStyle(Vcl::TControlBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    update();
}

void TRadioPanel::paintEvent(QPaintEvent *event)
{
    TCustomPanel::paintEvent(event);
    // Drawn after the panel's own paint so the line lies over the bevels. The -1 keeps the
    // one-pixel pen inside the widget: a 194 x 100 panel gets a frame from (0,0) to (193,99).
    if (m_borderStyle != Vcl::TControlBorderStyle::bsSingle)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TRadioPanel::resizeEvent(QResizeEvent *event)
{
    TCustomPanel::resizeEvent(event);
    Guarded([this] { raiseResize(); });
}

void TRadioPanel::contextMenuEvent(QContextMenuEvent *event)
{
    ShowPopupMenu(m_popupMenu, event);
}

void TRadioPanel::mousePressEvent(QMouseEvent *event)
{
    containerMousePress(event);
}

void TRadioPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    containerMouseDoubleClick(event);
}

void TRadioPanel::mouseMoveEvent(QMouseEvent *event)
{
    containerMouseMove(event);
}

void TRadioPanel::mouseReleaseEvent(QMouseEvent *event)
{
    containerMouseRelease(event);
}
