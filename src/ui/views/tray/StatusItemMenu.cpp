#include "StatusItemMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QPixmap>

namespace {

void fill(QMenu& menu, const QList<StatusMenuEntry>& entries, const StatusItemMenu::Actions& actions)
{
    QActionGroup* radios = nullptr;
    for (const StatusMenuEntry& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            radios = nullptr;
            continue;
        }
        const QIcon icon = entry.icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(entry.icon));
        if (entry.isSubmenu) {
            QMenu* submenu = menu.addMenu(icon, entry.label);
            submenu->setEnabled(entry.enabled);
            QObject::connect(submenu, &QMenu::aboutToShow, submenu,
                [opening = actions.submenuOpening, id = entry.id] { opening(id); });
            fill(*submenu, entry.children, actions);
            continue;
        }
        QAction* action = menu.addAction(icon, entry.label);
        action->setEnabled(entry.enabled);
        if (entry.toggle != StatusMenuEntry::Toggle::None) {
            action->setCheckable(true);
            action->setChecked(entry.checked);
        }
        if (entry.toggle == StatusMenuEntry::Toggle::Radio) {
            if (!radios)
                radios = new QActionGroup(&menu);
            radios->addAction(action);
        } else {
            radios = nullptr;
        }
        QObject::connect(action, &QAction::triggered, &menu, [chosen = actions.chosen, id = entry.id] { chosen(id); });
    }
}

} // namespace

namespace StatusItemMenu {

QMenu* make(const StatusMenuEntry& root, const Actions& actions, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill(*menu, root.children, actions);
    return menu;
}

// The new entries go in before the old ones go: on X11 an open menu emptied even for a moment
// loses the input focus, and with it closes.
void refill(QMenu& menu, const StatusMenuEntry& root, const Actions& actions)
{
    const QList<QAction*> oldEntries = menu.actions();
    const QList<QMenu*> oldSubmenus = menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    const QList<QActionGroup*> oldGroups = menu.findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly);
    fill(menu, root.children, actions);
    for (QAction* entry : oldEntries)
        if (!entry->menu())
            delete entry;
    // With each submenu goes its own entry in the menu.
    qDeleteAll(oldSubmenus);
    qDeleteAll(oldGroups);
}

} // namespace StatusItemMenu
