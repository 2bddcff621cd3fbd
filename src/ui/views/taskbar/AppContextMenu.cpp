#include "AppContextMenu.h"

#include "core/services/AppActionsService.h"
#include "core/services/PreferencesStore.h"

AppContextMenu::AppContextMenu(const TaskbarItem& item, AppActionsService& actions, const PreferencesStore& preferences,
    const QString& fileManagerID, QWidget* parent)
    : QMenu(parent)
    , m_actions(actions)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QString id = item.bundleID;
    add(QStringLiteral("Open"), [this, id] { m_actions.open(id); });
    if (item.url)
        add(QStringLiteral("New Window"), [this, id] { m_actions.openNewWindow(id); });
    if (item.isRunning && id != fileManagerID)
        add(QStringLiteral("Quit"), [this, id] { m_actions.quit(id); });
    if (item.isPinned)
        add(QStringLiteral("Unpin"), [this, id] { m_actions.unpin(id); });
    else
        add(QStringLiteral("Pin to Taskbar"), [this, id] { m_actions.pin(id); });
    add(QStringLiteral("Show in File Manager"), [this, id] { m_actions.showInFileManager(id); });
    if (preferences.showShortcutsInMenu()) {
        addSection(QStringLiteral("Shortcuts"));
        for (const PinnedShortcut& shortcut : m_actions.pinnedShortcuts(id)) {
            // A shortcut's name is the user's own text; the menu never reads '&' as a mnemonic.
            QString title = shortcut.name;
            add(title.replace(u'&', QStringLiteral("&&")),
                [this, shortcut, id] { m_actions.openShortcut(shortcut, id); });
        }
        add(QStringLiteral("Manage shortcuts…"),
            [this, id, name = item.name] { emit m_actions.shortcutsEditorRequested(id, name); });
    }
}

void AppContextMenu::add(const QString& title, std::function<void()> action)
{
    connect(addAction(title), &QAction::triggered, this, std::move(action));
}
