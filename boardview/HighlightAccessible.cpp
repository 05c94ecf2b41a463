#include "HighlightAccessible.h"

#include "Application.h"
#include "TBoardHighlight.h"

namespace {

QAccessibleInterface *createHighlightAccessible(const QString &, QObject *object)
{
    if (auto *circle = qobject_cast<TBoardHighlight *>(object))
        return new HighlightAccessible(circle);
    return nullptr;
}

} // namespace

HighlightAccessible::HighlightAccessible(TBoardHighlight *circle)
    : QAccessibleWidget(circle, QAccessible::Button)
{
}

void HighlightAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(createHighlightAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

TBoardHighlight *HighlightAccessible::circle() const
{
    return static_cast<TBoardHighlight *>(widget());
}

QStringList HighlightAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (circle()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void HighlightAccessible::doAction(const QString &actionName)
{
    TBoardHighlight *c = circle();
    if (actionName == pressAction() && c->isEnabled()) {
        Guarded([c] { c->Press(); });
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
