/*
 * Gives Qt widgets left, top, width and height, anchors and alignment. Anchors and alignment live
 * in an AnchorLayout, a hidden direct child of the parent that holds one Rule per ruled child and
 * recomputes their boxes on every parent resize. SetBounds and the Set helpers send each size
 * change through a form's outer size or a control's resize check. They then let the layout take
 * the new box as the base for later resizes. Forms keep their controls on a client widget, which
 * ClientOf and ParentControl translate to and from.
 */
#include "Control.h"

#include "OuterBox.h"
#include "ResizeEvents.h"

#include <QEvent>
#include <QHash>
#include <QPointer>

namespace {

struct Rule {
    Vcl::TAnchors anchors = Vcl::akLeft | Vcl::akTop;
    Vcl::TAlign align = Vcl::alNone;
    QRect original;      // the control's box when the rule was recorded
    QSize parentSize;    // the parent's client size then
};

// One per parent that has children with rules; watches the parent's resizes.
class AnchorLayout : public QObject
{
public:
    explicit AnchorLayout(QWidget *parent)
        : QObject(parent), m_parent(parent)
    {
        // of() finds the layout again by this object name, and it creates one only when none is
        // found, so a parent has at most one.
        setObjectName(QStringLiteral("_anchorLayout"));
        parent->installEventFilter(this);
    }

    static AnchorLayout *of(QWidget *parent, bool create)
    {
        if (!parent)
            return nullptr;
        auto *layout = parent->findChild<AnchorLayout *>(QStringLiteral("_anchorLayout"), Qt::FindDirectChildrenOnly);
        if (!layout && create)
            layout = new AnchorLayout(parent);
        return layout;
    }

    // A new rule starts from the child's current box and the parent's current size. The returned
    // pointer points into the hash, and callers use it before any further insert.
    Rule *rule(QWidget *child, bool create)
    {
        auto it = m_rules.find(child);
        if (it != m_rules.end())
            return &it.value();
        if (!create)
            return nullptr;
        Rule r;
        r.original = child->geometry();
        r.parentSize = m_parent->size();
        return &m_rules.insert(child, r).value();
    }

    void record(QWidget *child)
    {
        // A box set while apply is placing children is the layout's own result, so it must not
        // become the rule's base.
        if (m_applying)
            return;
        if (Rule *r = rule(child, false)) {
            r->original = child->geometry();
            r->parentSize = m_parent->size();
        }
    }

    void apply()
    {
        if (m_applying)
            return;
        m_applying = true;
        const QSize size = m_parent->size();
        int topEdge = 0;
        // Children are handled in the parent's child order. alTop children stack downward from 0,
        // and an alClient child fills the height left below the alTop children that come before
        // it. Windows and children without a rule are left alone.
        const auto children = m_parent->children();
        for (QObject *o : children) {
            auto *child = qobject_cast<QWidget *>(o);
            if (!child || child->isWindow())
                continue;
            auto it = m_rules.find(child);
            if (it == m_rules.end())
                continue;
            const Rule &r = it.value();
            if (r.align == Vcl::alTop) {
                child->setGeometry(0, topEdge, size.width(), child->height());
                topEdge += child->height();
                continue;
            }
            if (r.align == Vcl::alClient) {
                child->setGeometry(0, topEdge, size.width(), qMax(0, size.height() - topEdge));
                continue;
            }
            // Each of the four axis calls yields one of x, y, width or height, from the anchors
            // that lie along that axis.
            child->setGeometry(axis(r.anchors & Vcl::akLeft, r.anchors & Vcl::akRight, r.original.x(),
                                    r.original.width(), r.parentSize.width(), size.width(), child->width(), true),
                               axis(r.anchors & Vcl::akTop, r.anchors & Vcl::akBottom, r.original.y(),
                                    r.original.height(), r.parentSize.height(), size.height(), child->height(), true),
                               axis(r.anchors & Vcl::akLeft, r.anchors & Vcl::akRight, r.original.x(),
                                    r.original.width(), r.parentSize.width(), size.width(), child->width(), false),
                               axis(r.anchors & Vcl::akTop, r.anchors & Vcl::akBottom, r.original.y(),
                                    r.original.height(), r.parentSize.height(), size.height(), child->height(), false));
        }
        m_applying = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        // Returning false lets the parent handle its own resize as well.
        return false;
    }

private:
    // Position (wantPos) or extent along one axis.
    static int axis(bool nearAnchor, bool farAnchor, int pos, int extent, int oldParent, int newParent,
                    int currentExtent, bool wantPos)
    {
        // With both edges anchored, the extent grows with the parent: width 100 in a parent grown
        // from 400 to 500 becomes 200.
        if (nearAnchor && farAnchor)
            return wantPos ? pos : qMax(0, extent + newParent - oldParent);
        if (nearAnchor)
            return wantPos ? pos : currentExtent;
        // With only the far edge anchored, the control moves by the growth: x 300 becomes 400 in
        // that same case.
        if (farAnchor)
            return wantPos ? pos + newParent - oldParent : currentExtent;
        if (!wantPos)
            return currentExtent;
        // An old parent size of zero or less gives no ratio to scale by, so the position stays.
        if (oldParent <= 0)
            return pos;
        // Keep the centre at the same relative place.
        const int centre = pos + extent / 2;
        // The centre is scaled with rounding. For x 100, width 50 and a parent going from 400 to
        // 800: centre 125, then (125*800+200)/400 = 250, then x 225. The qint64 keeps the product
        // from overflowing int.
        return int((qint64(centre) * newParent + oldParent / 2) / oldParent) - currentExtent / 2;
    }

    QWidget *m_parent;
    QHash<QWidget *, Rule> m_rules;
    bool m_applying = false;
};

OuterBox *asForm(const QWidget *control)
{
    // dynamic_cast yields null for any control that is not an OuterBox.
    return dynamic_cast<OuterBox *>(const_cast<QWidget *>(control));
}

void recorded(QWidget *control)
{
    if (AnchorLayout *layout = AnchorLayout::of(control->parentWidget(), false))
        layout->record(control);
}

} // namespace

int Left(const QWidget *control)
{
    // A window's position includes its frame.
    return control->isWindow() ? control->frameGeometry().x() : control->x();
}

int Top(const QWidget *control)
{
    return control->isWindow() ? control->frameGeometry().y() : control->y();
}

int Width(const QWidget *control)
{
    if (OuterBox *form = asForm(control))
        return form->outerWidth();
    return control->width();
}

int Height(const QWidget *control)
{
    if (OuterBox *form = asForm(control))
        return form->outerHeight();
    return control->height();
}

void SetBounds(QWidget *control, int left, int top, int width, int height)
{
    // A form is moved and given an outer size; it has no anchor rule here, and its resize check is
    // not consulted.
    if (OuterBox *form = asForm(control)) {
        control->move(left, top);
        form->setOuterSize(width, height);
        return;
    }
    // A control with resize events may change or refuse a new size.
    if (auto *events = dynamic_cast<const ResizeEvents *>(control); events && QSize(width, height) != control->size())
        if (!events->CheckNewSize(width, height))
            return;
    // When CheckNewSize refuses, the early return skips this line, so the position does not change
    // either. Negative sizes are clipped to 0.
    control->setGeometry(left, top, qMax(0, width), qMax(0, height));
    // The new box becomes the base for anchoring on later parent resizes.
    recorded(control);
}

// Each setter keeps the other three values as the getters report them, including a form's outer
// size.
void SetLeft(QWidget *control, int left) { SetBounds(control, left, Top(control), Width(control), Height(control)); }
void SetTop(QWidget *control, int top) { SetBounds(control, Left(control), top, Width(control), Height(control)); }
void SetWidth(QWidget *control, int width) { SetBounds(control, Left(control), Top(control), width, Height(control)); }
void SetHeight(QWidget *control, int height) { SetBounds(control, Left(control), Top(control), Width(control), height); }

Vcl::TAnchors Anchors(const QWidget *control)
{
    if (AnchorLayout *layout = AnchorLayout::of(control->parentWidget(), false))
        if (Rule *r = layout->rule(const_cast<QWidget *>(control), false))
            return r->anchors;
    return Vcl::akLeft | Vcl::akTop;
}

void SetAnchors(QWidget *control, Vcl::TAnchors anchors)
{
    AnchorLayout *layout = AnchorLayout::of(control->parentWidget(), true);
    // A control without a parent cannot be anchored, and the call does nothing.
    if (!layout)
        return;
    Rule *r = layout->rule(control, true);
    r->anchors = anchors;
    // Recording after setting makes the anchors measure from the control's box at this moment.
    layout->record(control);
}

Vcl::TAlign Align(const QWidget *control)
{
    if (AnchorLayout *layout = AnchorLayout::of(control->parentWidget(), false))
        if (Rule *r = layout->rule(const_cast<QWidget *>(control), false))
            return r->align;
    return Vcl::alNone;
}

void SetAlign(QWidget *control, Vcl::TAlign align)
{
    AnchorLayout *layout = AnchorLayout::of(control->parentWidget(), true);
    if (!layout)
        return;
    layout->rule(control, true)->align = align;
    // Alignment takes effect at once, not only at the next parent resize.
    layout->apply();
}

void Realign(QWidget *parent)
{
    if (AnchorLayout *layout = AnchorLayout::of(parent, false))
        layout->apply();
}

QWidget *ClientOf(QWidget *control)
{
    if (OuterBox *form = asForm(control))
        return form->client();
    return control;
}

QWidget *ParentControl(const QWidget *control)
{
    QWidget *parent = control->parentWidget();
    // A control on a form's client widget reports the form as its parent, which undoes ClientOf.
    if (parent && parent->parentWidget() && asForm(parent->parentWidget())
        && asForm(parent->parentWidget())->client() == parent)
        return parent->parentWidget();
    return parent;
}
