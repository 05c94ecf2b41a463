#include "FormAccessible.h"

#include "TForm.h"

namespace {

QAccessibleInterface *createFormAccessible(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<TForm *>(object))
        return new FormAccessible(form);
    return nullptr;
}

} // namespace

FormAccessible::FormAccessible(TForm *form)
    : QAccessibleWidget(form, QAccessible::Window)
{
}

void FormAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(createFormAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

TForm *FormAccessible::form() const
{
    return static_cast<TForm *>(widget());
}

QAccessible::Role FormAccessible::role() const
{
    return form()->owner() ? QAccessible::Dialog : QAccessible::Window;
}

QString FormAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && form()->accessibleName().isEmpty())
        return form()->caption();
    return QAccessibleWidget::text(t);
}
