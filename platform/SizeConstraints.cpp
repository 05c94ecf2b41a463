/*
 * Converts between constraints where 0 means no limit and Qt's minimum and maximum widget sizes,
 * where QWIDGETSIZE_MAX marks no maximum.
 */
#include "SizeConstraints.h"

#include <QWidget>

TSizeConstraints Constraints(const QWidget *control)
{
    TSizeConstraints c;
    c.minWidth = control->minimumWidth();
    c.minHeight = control->minimumHeight();
    c.maxWidth = control->maximumWidth() == QWIDGETSIZE_MAX ? 0 : control->maximumWidth();
    c.maxHeight = control->maximumHeight() == QWIDGETSIZE_MAX ? 0 : control->maximumHeight();
    return c;
}

void SetConstraints(QWidget *control, const TSizeConstraints &constraints)
{
    // Zero or negative becomes QWIDGETSIZE_MAX, that is no limit; larger values are capped at it.
    auto limit = [](int value) { return value > 0 ? qMin(value, QWIDGETSIZE_MAX) : QWIDGETSIZE_MAX; };
    control->setMinimumSize(qMax(0, constraints.minWidth), qMax(0, constraints.minHeight));
    control->setMaximumSize(limit(constraints.maxWidth), limit(constraints.maxHeight));
}
