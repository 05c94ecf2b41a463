/*
 * Tells assistive technology that a top-level form is a Dialog when its Component has an owner and
 * a Window otherwise, and names it by its caption when no accessible name is set.
 */
#include "FormAccessible.h"

#include "Component.h"

#include <QWidget>

FormAccessible::FormAccessible(QWidget *form)
    : QAccessibleWidget(form, QAccessible::Window)
{
}

QAccessible::Role FormAccessible::role() const
{
    const auto *component = dynamic_cast<const Component *>(widget());
    return component && component->owner() ? QAccessible::Dialog : QAccessible::Window;
}

QString FormAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}
