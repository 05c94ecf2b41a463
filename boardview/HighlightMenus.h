// The type menus that list the highlight circles' groups in the board image's main menu
// (Settings, Calibration, Options, before Help), and the guided tour's steps through them.
// A group is listed by its Title as an item of the type menu of its kind.
#pragma once

#include "Events.h"
#include "HighlightType.h"

#include <QList>
#include <QString>

class TMainMenu;
class TMenuItem;

namespace HighlightMenus {

// The top-level items of menu captioned as the type menu of type ("&Settings", "&Calibration",
// "&Options"), in order. Empty without a menu.
QList<TMenuItem *> TypeMenus(const TMainMenu *menu, BoardView::THighlightType type);

// The first item captioned title in those type menus; none when the group is not listed.
TMenuItem *GroupItem(const TMainMenu *menu, BoardView::THighlightType type, const QString &title);

// Where the group's item stands in the type menus: the type menu's index in the main menu
// times 1000 plus the item's index; -1 when the group is not listed.
int MenuPlace(const TMainMenu *menu, BoardView::THighlightType type, const QString &title);

// Lists a group in the first type menu of its kind, creating that menu when there is none,
// before the first top-level item of a kind listed after it (so the order stays Settings,
// Calibration, Options, Help). Names and owner are those of the menu's owner (the menu itself
// without one): the type menu by its kind's word, the item by nameStem ("MenuItem" when empty),
// each the first free number. The item gets caption title and OnClick onClick. No item when the
// title is empty or the type menu already lists it; nothing at all without a menu.
void ListGroup(TMainMenu *menu, BoardView::THighlightType type, const QString &title, const QString &nameStem,
               const NotifyEvent &onClick);

// Where a group stands for the tour: its type menu and index there; no menu when the group is
// not listed.
struct TourPlace
{
    TMenuItem *typeMenu = nullptr;
    int index = -1;
};
TourPlace FindTourPlace(const TMainMenu *menu, BoardView::THighlightType type, const QString &title);

// The item a tour step (-1 Previous, +1 Next) from place reaches, wrapping around the type menu.
TMenuItem *TourTarget(const TourPlace &place, int step);

} // namespace HighlightMenus
