#include "TComboBox.h"

#include "AccessibleFactory.h"
#include "Application.h"
#include "ComboAccessible.h"
#include "Fonts.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

TComboBox::TComboBox(Component *owner)
    : QComboBox(nullptr)
    , Component(this)
{
    // Before anything caches Qt's own interface for the box.
    InstallAccessibleFactory<TComboBox, ComboAccessible>();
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
