#include "StatusItemMenu.h"

#include <QActionGroup>
#include <QHash>
#include <QMenu>
#include <QPixmap>
#include <QSet>

namespace {

enum class Kind { Plain, Separator, Submenu };

Kind kindOf(const StatusMenuEntry& entry)
{
    return entry.separator ? Kind::Separator : entry.isSubmenu ? Kind::Submenu : Kind::Plain;
}

Kind kindOf(const QAction& action)
{
    return action.isSeparator() ? Kind::Separator : action.menu() ? Kind::Submenu : Kind::Plain;
}

QAction* makeAction(QMenu& menu, const StatusMenuEntry& entry, const StatusItemMenu::Actions& actions)
{
    QAction* action = nullptr;
    switch (kindOf(entry)) {
    case Kind::Submenu: {
        auto* submenu = new QMenu(&menu);
        QObject::connect(
            submenu, &QMenu::aboutToShow, submenu, [opening = actions.submenuOpening, id = entry.id] { opening(id); });
        action = submenu->menuAction();
        break;
    }
    case Kind::Separator:
        action = new QAction(&menu);
        action->setSeparator(true);
        break;
    case Kind::Plain:
        action = new QAction(&menu);
        QObject::connect(action, &QAction::triggered, &menu, [chosen = actions.chosen, id = entry.id] { chosen(id); });
        break;
    }
    action->setData(entry.id);
    return action;
}

void sync(QMenu& menu, const QList<StatusMenuEntry>& entries, const StatusItemMenu::Actions& actions);

void update(QAction& action, const StatusMenuEntry& entry, const StatusItemMenu::Actions& actions)
{
    if (entry.separator)
        return;
    action.setText(entry.label);
    action.setIcon(entry.icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(entry.icon)));
    action.setEnabled(entry.enabled);
    action.setCheckable(entry.toggle != StatusMenuEntry::Toggle::None);
    action.setChecked(entry.checked);
    if (QMenu* submenu = action.menu()) {
        submenu->setEnabled(entry.enabled);
        sync(*submenu, entry.children, actions);
    }
}

// Groups go before the entries take their new checkmarks, which an old group would undo.
void ungroup(QMenu& menu)
{
    for (QAction* action : menu.actions())
        action->setActionGroup(nullptr);
    qDeleteAll(menu.findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
}

// Each run of radio entries is one group, as a separator or another entry ends it.
void groupRadios(QMenu& menu, const QList<StatusMenuEntry>& entries, const QList<QAction*>& wanted)
{
    QActionGroup* radios = nullptr;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool radio = entries[i].toggle == StatusMenuEntry::Toggle::Radio && kindOf(entries[i]) == Kind::Plain;
        if (!radio) {
            radios = nullptr;
            continue;
        }
        if (!radios)
            radios = new QActionGroup(&menu);
        radios->addAction(wanted[i]);
    }
}

// Entries are kept by the application's id, so an open submenu whose entry stays stays open.
// Entries move into place one by one, never emptying the menu: on X11 an open menu emptied even
// for a moment loses the input focus, and with it closes.
void sync(QMenu& menu, const QList<StatusMenuEntry>& entries, const StatusItemMenu::Actions& actions)
{
    ungroup(menu);
    const QList<QAction*> old = menu.actions();
    QHash<int, QAction*> byId;
    for (QAction* action : old)
        byId.insert(action->data().toInt(), action);

    QList<QAction*> wanted;
    for (const StatusMenuEntry& entry : entries) {
        QAction* action = byId.take(entry.id);
        if (!action || kindOf(*action) != kindOf(entry))
            action = makeAction(menu, entry, actions);
        update(*action, entry, actions);
        wanted.append(action);
    }
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (menu.actions().value(i) != wanted[i])
            menu.insertAction(menu.actions().value(i), wanted[i]);
    groupRadios(menu, entries, wanted);

    const QSet<QAction*> kept(wanted.cbegin(), wanted.cend());
    for (QAction* action : old) {
        if (kept.contains(action))
            continue;
        // A submenu's entry goes with it.
        if (QMenu* submenu = action->menu())
            delete submenu;
        else
            delete action;
    }
}

} // namespace

namespace StatusItemMenu {

QMenu* make(const StatusMenuEntry& root, const Actions& actions, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    sync(*menu, root.children, actions);
    return menu;
}

void refill(QMenu& menu, const StatusMenuEntry& root, const Actions& actions)
{
    sync(menu, root.children, actions);
}

} // namespace StatusItemMenu
