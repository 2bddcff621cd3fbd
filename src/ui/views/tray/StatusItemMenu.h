#pragma once

#include "core/features/tray/statusitems/StatusMenuEntry.h"

#include <functional>

class QMenu;
class QWidget;

// An application's status icon menu as a Qt menu: entries, separators, checkmarks and radio
// entries, submenus, disabled entries and icons.
namespace StatusItemMenu {

struct Actions {
    // An entry was chosen, by its id.
    std::function<void(int)> chosen;
    // A submenu is about to open, by its entry's id.
    std::function<void(int)> submenuOpening;
};

// A menu that deletes itself once closed.
QMenu* make(const StatusMenuEntry& root, const Actions& actions, QWidget* parent);
// Brings a menu `make` made, open or not, to a new layout. Entries are matched by the application's
// id: those that stay are updated in place (an open submenu stays open) and keep the actions they
// were made with; those that went are deleted at once, so none of them can be chosen any more.
void refill(QMenu& menu, const StatusMenuEntry& root, const Actions& actions);

} // namespace StatusItemMenu
