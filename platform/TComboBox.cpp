#include "TComboBox.h"

#include "Application.h"
#include "ComboAccessible.h"
#include "Fonts.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

QAccessibleInterface *createComboAccessible(const QString &, QObject *object)
{
    if (auto *combo = qobject_cast<TComboBox *>(object))
        return new ComboAccessible(combo);
    return nullptr;
}

// Makes QAccessible hand out ComboAccessible for every TComboBox. Runs once.
void installComboAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(createComboAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

TComboBox::TComboBox(Component *owner)
    : QComboBox(nullptr)
    , Component(this)
{
    installComboAccessible(); // before anything caches Qt's own interface for the box
    setOwner(owner);
    // The list's selection follows the shown item at once, not only when the list opens, so that
    // assistive technology finds the chosen item selected among the box's items.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (QItemSelectionModel *selection = view()->selectionModel())
            selection->setCurrentIndex(model()->index(index, modelColumn(), rootModelIndex()),
                                       QItemSelectionModel::ClearAndSelect);
    });
    connect(this, &QComboBox::activated, this, [this] {
        if (m_onChange)
            Guarded([this] { m_onChange(this); });
    });
}

QStringList TComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

void TComboBox::setItems(const QStringList &items)
{
    clear();
    ProvideGlyphsFor(items.join(QString()));
    addItems(items);
    setCurrentIndex(-1);
}
