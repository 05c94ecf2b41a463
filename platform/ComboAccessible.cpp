/*
 * Implements the accessible combo box declared alongside it. Both text and relations go through
 * nameLabel, which scans the box's sibling labels on every call. No state is cached, so a label
 * that is moved, hidden or recaptioned takes effect at the next query. The item list is reported
 * as the only child, and both actions toggle it according to whether it is visible right now.
 */
#include "ComboAccessible.h"

#include "TLabel.h"

#include <QAbstractItemView>
#include <QComboBox>

ComboAccessible::ComboAccessible(QComboBox *combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

QComboBox *ComboAccessible::combo() const
{
    // The constructor is the only place the widget is set, and it takes a QComboBox, so this
    // static cast holds.
    return static_cast<QComboBox *>(widget());
}

TLabel *ComboAccessible::nameLabel(const QWidget *combo)
{
    const QWidget *parent = combo->parentWidget();
    if (!parent)
        return nullptr;
    // Box and label geometries are both in the parent's coordinates, so they compare directly;
    // QRect's bottom is top + height - 1.
    const QRect box = combo->geometry();
    TLabel *nearest = nullptr;
    int nearestGap = 0;
    int equallyNear = 0;
    for (QObject *child : parent->children()) {
        auto *label = qobject_cast<TLabel *>(child);
        if (!label || label->isHidden() || label->oneLineCaption().isEmpty())
            continue;
        const QRect r = label->geometry();
        if (r.isEmpty() || r.bottom() >= box.top() || r.left() > box.right() || box.left() > r.right())
            continue;
        // Counts the pixel rows strictly between label and box. A label with bottom 19 over a box
        // with top 24 gives 4; a label whose bottom is row 23 gives 0.
        const int gap = box.top() - r.bottom() - 1;
        if (!nearest || gap < nearestGap) {
            nearest = label;
            nearestGap = gap;
            equallyNear = 1;
        } else if (gap == nearestGap) {
            ++equallyNear;
        }
    }
    return equallyNear == 1 ? nearest : nullptr;
}

QString ComboAccessible::text(QAccessible::Text t) const
{
    const QComboBox *box = combo();
    switch (t) {
    case QAccessible::Name:
        if (!box->accessibleName().isEmpty())
            return box->accessibleName();
        if (const TLabel *label = nameLabel(box))
            return label->oneLineCaption();
        // A box that is its own window has no separate caption to borrow, so its name is then
        // empty.
        return box->window() != box ? box->window()->windowTitle() : QString();
    case QAccessible::Value:
        return box->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

int ComboAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface *ComboAccessible::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
}

int ComboAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child->object() == combo()->view() ? 0 : -1;
}

QAccessibleInterface *ComboAccessible::childAt(int, int) const
{
    return nullptr;
}

QStringList ComboAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void ComboAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    QComboBox *box = combo();
    // Either action toggles the list, judged by whether the popup's view is shown at this moment.
    if (box->view()->isVisible())
        box->hidePopup();
    else
        box->showPopup();
}

QStringList ComboAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
ComboAccessible::relations(QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label)
        if (TLabel *label = nameLabel(combo()))
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label))
                found.append(qMakePair(iface, QAccessible::Label));
    return found;
}
