#include "TRadioPanel.h"

#include "Application.h"
#include "Control.h"
#include "JumperClicks.h"
#include "TPopupMenu.h"
#include "TTwoJumper.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

TRadioPanel::TRadioPanel(QWidget *parent)
    : TCustomPanel(parent), MouseEvents(this), ResizeEvents(this)
{
    SetAnchors(this, Vcl::akLeft | Vcl::akTop);
    setBevelOuter(Vcl::bvNone);
    resize(194, 100);
    setVisible(false);
    connect(&JumperClicks::instance(), &JumperClicks::toggled, this, &TRadioPanel::jumperToggled);
}

TRadioPanel::~TRadioPanel() = default;

QWidget *TRadioPanel::FirstTabControl() const
{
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
    if (m_inPopup)
        SetAnchors(this, anchors);
}

void TRadioPanel::jumperToggled(TTwoJumper *jumper)
{
    // Only a radio panel itself runs the rule; a class derived from it does not.
    if (jumper->parentWidget() == this && m_radioEnabled && isClass(this, "TRadioPanel"))
        RadioClick(jumper);
}

void TRadioPanel::RadioClick(TTwoJumper *jumper)
{
    bool changed = false;
    const QObjectList children = this->children();
    for (QObject *child : children) {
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
    if (!m_popupMenu) {
        event->ignore();
        return;
    }
    const QPoint at = event->globalPos();
    Guarded([this, at] { m_popupMenu->Popup(at.x(), at.y()); });
}

bool TRadioPanel::isOwnMouseEvent(QMouseEvent *event) const
{
    // Qt hands the panel the mouse events its controls ignore (a label's, for instance); they
    // belong to the control under the pointer. Once a button went down on the panel itself,
    // the events up to its release are the panel's wherever the pointer is.
    if (m_ownButtons == Qt::NoButton && childAt(event->position().toPoint())) {
        event->ignore();
        return false;
    }
    return true;
}

void TRadioPanel::mousePressEvent(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    m_ownButtons |= event->button();
    m_clicking = event->button() == Qt::LeftButton;
    Guarded([this, event] { raiseMouseEvent(event); });
}

void TRadioPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    m_ownButtons |= event->button();
    // The release that ends a double click clicks nothing.
    m_clicking = false;
    Guarded([this, event] {
        if (event->button() == Qt::LeftButton)
            if (const NotifyEvent handler = m_onDblClick)
                handler(this);
        raiseMouseEvent(event);
    });
}

void TRadioPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    Guarded([this, event] { raiseMouseEvent(event); });
}

void TRadioPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isOwnMouseEvent(event))
        return;
    m_ownButtons &= ~event->button();
    const bool clicked = event->button() == Qt::LeftButton && m_clicking && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_clicking = false;
    Guarded([this, event, clicked] {
        if (clicked)
            if (const NotifyEvent handler = m_onClick)
                handler(this);
        raiseMouseEvent(event);
    });
}
