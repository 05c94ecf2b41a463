#include "TRadioPanel.h"

#include "Control.h"
#include "JumperClicks.h"
#include "TTwoJumper.h"

TRadioPanel::TRadioPanel(QWidget *parent)
    : TCustomPanel(parent)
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
