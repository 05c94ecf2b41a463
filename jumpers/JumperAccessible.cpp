/*
 * Gives each JumperWidget an accessibility interface through a factory that QAccessible consults
 * once install has registered it. The jumper's kind and state come from its Qt properties, so the
 * texts, the check-box state and the role all follow whichever property the widget declares. The
 * name joins the nearest label above or below the drawing to stateText, and relations report that
 * same label, so both go through besideLabel. Actions are checked against the widget's enabled
 * state before calling Click, the same entry the mouse release uses.
 */
#include "JumperAccessible.h"

#include "Application.h"
#include "JumperWidget.h"
#include "TLabel.h"

#include <algorithm>

using namespace Jumpers;

namespace {

// Returns null for any other object, leaving it to the other installed factories or Qt's own
// interfaces.
QAccessibleInterface *createJumperAccessible(const QString &, QObject *object)
{
    if (auto *jumper = qobject_cast<JumperWidget *>(object))
        return new JumperAccessible(jumper);
    return nullptr;
}

// The jumper's state is read through its published interface, Closed for a two-pin jumper and
// JumperState for a three-pin one, so that this file needs none of the classes that install it.
bool isTwoPin(const JumperWidget *jumper)
{
    // Only a declared property counts here; a dynamic property set on the widget is not in the
    // meta-object.
    return jumper->metaObject()->indexOfProperty("Closed") >= 0;
}

bool isClosed(const JumperWidget *jumper)
{
    return jumper->property("Closed").toBool();
}

TJumperState capOf(const JumperWidget *jumper)
{
    const QVariant state = jumper->property("JumperState");
    // A widget without JumperState reads as open.
    return state.isValid() ? state.value<TJumperState>() : jsOpen;
}

QAccessible::Role roleOf(const JumperWidget *jumper)
{
    return isTwoPin(jumper) ? QAccessible::CheckBox : QAccessible::Button;
}

} // namespace

JumperAccessible::JumperAccessible(JumperWidget *jumper)
    : QAccessibleWidget(jumper, roleOf(jumper))
{
}

void JumperAccessible::install()
{
    // A function-local static runs its initialiser once, so later calls register no second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(createJumperAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

JumperWidget *JumperAccessible::jumper() const
{
    return static_cast<JumperWidget *>(widget());
}

TLabel *JumperAccessible::besideLabel(const QWidget *jumper)
{
    const QWidget *parent = jumper->parentWidget();
    if (!parent)
        return nullptr;
    const QRect box = jumper->geometry();
    TLabel *nearest = nullptr;
    int nearestGap = 0;
    for (QObject *child : parent->children()) {
        auto *label = qobject_cast<TLabel *>(child);
        if (!label || label->isHidden() || labelText(label).isEmpty())
            continue;
        const QRect r = label->geometry();
        // QRect edges are inclusive, so spans meeting on a single column still overlap; a label
        // wholly to one side is skipped.
        if (r.isEmpty() || r.left() > box.right() || box.left() > r.right())
            continue;
        // Vertical gap, zero when the rectangles touch or overlap: a box bottom at 39 and a label
        // top at 50 give 50 - 39 - 1 = 10.
        const int gap = std::max({0, r.top() - box.bottom() - 1, box.top() - r.bottom() - 1});
        // The strict comparison keeps the earlier label on equal gaps.
        if (!nearest || gap < nearestGap) {
            nearest = label;
            nearestGap = gap;
        }
    }
    return nearest;
}

QString JumperAccessible::labelText(const TLabel *label)
{
    return label->oneLineCaption();
}

QString JumperAccessible::stateText(const JumperWidget *jumper)
{
    if (isTwoPin(jumper))
        return isClosed(jumper) ? QStringLiteral("closed") : QStringLiteral("open");
    const TJumperState cap = capOf(jumper);
    if (cap == jsOpen)
        return QStringLiteral("open");
    // The cap joins the middle pin and one end of the horizontal frame; the turn decides where
    // that end shows. Indexed by TOrientationType: otUp, otDown, otLeft, otRight.
    static const char *const frameLeftEnd[] = {"left", "right", "bottom", "top"};
    static const char *const frameRightEnd[] = {"right", "left", "top", "bottom"};
    const int turn = int(jumper->orientation());
    // For example a jsLeft cap turned otDown shows at the right end and is named "cap on the
    // middle and right pins".
    const QLatin1String end(cap == jsLeft ? frameLeftEnd[turn] : frameRightEnd[turn]);
    // Named in reading order: left and top before the middle, right and bottom after it.
    if (end == QLatin1String("left") || end == QLatin1String("top"))
        return QStringLiteral("cap on the %1 and middle pins").arg(end);
    return QStringLiteral("cap on the middle and %1 pins").arg(end);
}

QString JumperAccessible::text(QAccessible::Text t) const
{
    const JumperWidget *j = jumper();
    if (t == QAccessible::Name) {
        if (!j->accessibleName().isEmpty())
            return j->accessibleName();
        const TLabel *label = besideLabel(j);
        return label ? labelText(label) + QLatin1String(": ") + stateText(j) : stateText(j);
    }
    if (t == QAccessible::Description) {
        if (!j->accessibleDescription().isEmpty())
            return j->accessibleDescription();
        if (isTwoPin(j))
            return QStringLiteral("Two-pin jumper, %1. A click %2 it.")
                .arg(stateText(j), isClosed(j) ? QLatin1String("opens") : QLatin1String("closes"));
        return QStringLiteral("Three-pin jumper, %1. A click moves the cap on.").arg(stateText(j));
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State JumperAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Only a two-pin jumper is checkable; a three-pin one keeps the base widget's state.
    if (isTwoPin(jumper())) {
        s.checkable = true;
        s.checked = isClosed(jumper());
    }
    return s;
}

QStringList JumperAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // A disabled jumper offers only the base widget's actions.
    if (!jumper()->isEnabled())
        return names;
    names.prepend(pressAction());
    // Toggle is offered only under the check-box role, that is for a two-pin jumper.
    if (role() == QAccessible::CheckBox)
        names.append(toggleAction());
    return names;
}

void JumperAccessible::doAction(const QString &actionName)
{
    JumperWidget *j = jumper();
    // Like the mouse, the action does nothing to a disabled drawing.
    if ((actionName == pressAction() || (actionName == toggleAction() && role() == QAccessible::CheckBox))
        && j->isEnabled()) {
        Guarded([j] { j->Click(); });
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
JumperAccessible::relations(QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    // The label is added only when the Label relation is asked for and Qt has an interface for it.
    if (match & QAccessible::Label)
        if (TLabel *label = besideLabel(jumper()))
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label))
                found.append(qMakePair(iface, QAccessible::Label));
    return found;
}
