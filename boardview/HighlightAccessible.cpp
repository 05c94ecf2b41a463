/*
 * A QAccessible factory, installed once, gives this button-role interface to every widget whose
 * class inherits the registered circle class. The class and the press function sit in file-level
 * statics that the factory reads, and the press action runs that function through Guarded.
 */
#include "HighlightAccessible.h"

#include "Application.h"

namespace {

const QMetaObject *circleClass = nullptr;
HighlightAccessible::PressFunction circlePress = nullptr;

QAccessibleInterface *createHighlightAccessible(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->metaObject()->inherits(circleClass))
        return new HighlightAccessible(static_cast<QWidget *>(object), circlePress);
    return nullptr;
}

} // namespace

HighlightAccessible::HighlightAccessible(QWidget *control, PressFunction press)
    : QAccessibleWidget(control, QAccessible::Button)
    , m_press(press)
{
}

void HighlightAccessible::install(const QMetaObject *circle, PressFunction press)
{
    // A function-local static initialiser runs only on the first call, so the arguments of later
    // calls are ignored.
    static const bool installed = [circle, press] {
        circleClass = circle;
        circlePress = press;
        QAccessible::installFactory(createHighlightAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList HighlightAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    // The press action is offered only while the control is enabled.
    if (widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void HighlightAccessible::doAction(const QString &actionName)
{
    QWidget *control = widget();
    if (actionName == pressAction() && control->isEnabled()) {
        const PressFunction press = m_press;
        Guarded([press, control] { press(control); });
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
