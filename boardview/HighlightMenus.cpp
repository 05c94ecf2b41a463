/*
 * Looks up and builds type menus in a TMainMenu by exact caption, ampersand included. A top-level
 * item is a type menu when its caption equals its kind's, and a group is the first item under it
 * whose caption equals the title. The lookups only read the menu and answer empty, null or -1 when
 * the menu or the group is absent. ListGroup alone adds to the menu, and TourTarget steps from a
 * place that FindTourPlace found.
 */
#include "HighlightMenus.h"

#include "TMainMenu.h"
#include "TMenuItem.h"

#include <QStringList>

using namespace BoardView;

namespace HighlightMenus {

namespace {

struct TypeMenu
{
    const char *caption;
    const char *nameWord;
    // The type menu goes before the first top-level item with one of these captions, which
    // keeps the type menus in the order Settings, Calibration, Options, and before Help.
    QStringList before;
};

TypeMenu typeMenuOf(THighlightType type)
{
    switch (type) {
    case htOptions: return {"&Options", "Options", {QStringLiteral("&Help")}};
    case htSettings:
        return {"&Settings", "Settings", {QStringLiteral("&Calibration"), QStringLiteral("&Options"), QStringLiteral("&Help")}};
    case htCalibration: return {"&Calibration", "Calibration", {QStringLiteral("&Options"), QStringLiteral("&Help")}};
    }
    // A value outside the three kinds gets the Settings captions but is placed only before Help.
    return {"&Settings", "Settings", {QStringLiteral("&Help")}};
}

// A title without a single identifier character still needs a valid component name.
const char *const fallbackItemStem = "MenuItem";

} // namespace

QList<TMenuItem *> TypeMenus(const TMainMenu *menu, THighlightType type)
{
    QList<TMenuItem *> menus;
    if (!menu)
        return menus;
    const QString caption = QLatin1String(typeMenuOf(type).caption);
    for (int i = 0; i < menu->count(); ++i)
        if (menu->item(i)->caption() == caption)
            menus.append(menu->item(i));
    return menus;
}

TMenuItem *GroupItem(const TMainMenu *menu, THighlightType type, const QString &title)
{
    for (TMenuItem *typeMenu : TypeMenus(menu, type))
        for (int i = 0; i < typeMenu->count(); ++i)
            if (typeMenu->item(i)->caption() == title)
                return typeMenu->item(i);
    return nullptr;
}

int MenuPlace(const TMainMenu *menu, THighlightType type, const QString &title)
{
    if (!menu)
        return -1;
    const QString caption = QLatin1String(typeMenuOf(type).caption);
    for (int i = 0; i < menu->count(); ++i) {
        TMenuItem *typeMenu = menu->item(i);
        if (typeMenu->caption() != caption)
            continue;
        for (int j = 0; j < typeMenu->count(); ++j)
            if (typeMenu->item(j)->caption() == title)
                return i * 1000 + j;
    }
    return -1;
}

void ListGroup(TMainMenu *menu, THighlightType type, const QString &title, const QString &nameStem,
               const NotifyEvent &onClick)
{
    if (!menu)
        return;
    Component *owner = menu->owner() ? menu->owner() : static_cast<Component *>(menu);
    // QList::value gives null when there is no type menu; only the first type menu is searched for
    // a duplicate title.
    TMenuItem *typeMenu = TypeMenus(menu, type).value(0);
    if (typeMenu) {
        for (int i = 0; i < typeMenu->count(); ++i)
            if (typeMenu->item(i)->caption() == title)
                return; // listed by a linked circle, or by another of the same title and type
    } else {
        const TypeMenu kind = typeMenuOf(type);
        typeMenu = new TMenuItem(owner);
        typeMenu->setName(owner->uniqueName(QLatin1String(kind.nameWord)));
        typeMenu->setCaption(QLatin1String(kind.caption));
        // The type menu is appended at the end when no later kind is present. With [&File,
        // &Options, &Help], Settings meets &Options first and goes in at index 1.
        int index = menu->count();
        for (int i = 0; i < menu->count(); ++i) {
            if (kind.before.contains(menu->item(i)->caption())) {
                index = i;
                break;
            }
        }
        menu->items()->insert(index, typeMenu);
    }
    // An empty title still leaves the type menu created.
    if (title.isEmpty())
        return;
    auto *item = new TMenuItem(owner);
    item->setName(owner->uniqueName(nameStem.isEmpty() ? QLatin1String(fallbackItemStem) : nameStem));
    item->setCaption(title);
    item->setOnClick(onClick);
    typeMenu->add(item);
}

TourPlace FindTourPlace(const TMainMenu *menu, THighlightType type, const QString &title)
{
    TourPlace place;
    for (TMenuItem *typeMenu : TypeMenus(menu, type)) {
        // The loop stops at the first match within a type menu, and the outer loop stops at the
        // first type menu holding one.
        for (int i = 0; i < typeMenu->count() && place.index < 0; ++i)
            if (typeMenu->item(i)->caption() == title)
                place.index = i;
        if (place.index >= 0) {
            place.typeMenu = typeMenu;
            break;
        }
    }
    return place;
}

TMenuItem *TourTarget(const TourPlace &place, int step)
{
    if (!place.typeMenu)
        return nullptr;
    const int count = place.typeMenu->count();
    const int index = place.index;
    // Any step not below zero moves forward one. With four items, index 0 stepping back reaches 3,
    // and index 3 stepping forward reaches 0.
    const int target = step < 0 ? (index == 0 ? count - 1 : index - 1) : (index == count - 1 ? 0 : index + 1);
    return place.typeMenu->item(target);
}

} // namespace HighlightMenus
