/*
 * Fills a menu for one taskbar item that deletes itself when closed. Each entry calls the actions
 * service with the item's bundle ID captured by value. Which entries appear depends on the item's
 * state (URL, running, pinned) and on two preferences that add recent documents and pinned
 * shortcuts under their own sections.
 */
#include "AppContextMenu.h"

#include "core/services/AppActionsService.h"
#include "core/services/PreferencesStore.h"

namespace {

// Names come from the user's files and shortcuts; the menu never reads '&' as a mnemonic.
QString literal(QString title)
{
    // Doubling each '&' makes Qt show it as a literal ampersand; for example, "R&D notes" becomes
    // "R&&D notes".
    return title.replace(u'&', QStringLiteral("&&"));
}

} // namespace

AppContextMenu::AppContextMenu(const TaskbarItem& item, AppActionsService& actions, const PreferencesStore& preferences,
    const QString& fileManagerID, const QList<RecentDocument>& recent, QWidget* parent)
    : QMenu(parent)
    , m_actions(actions)
{
    // The menu frees itself once closed, so the caller need not keep or delete it.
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
    if (preferences.showRecentInMenu() && !recent.isEmpty()) {
        addSection(QStringLiteral("Recent"));
        for (const RecentDocument& document : recent)
            add(literal(document.label), [this, url = document.url, id] { m_actions.openDocument(url, id); });
    }
    if (preferences.showShortcutsInMenu()) {
        addSection(QStringLiteral("Shortcuts"));
        for (const PinnedShortcut& shortcut : m_actions.pinnedShortcuts(id))
            add(literal(shortcut.name), [this, shortcut, id] { m_actions.openShortcut(shortcut, id); });
        // The editor entry appears whenever shortcuts are on, even when the item has none yet.
        add(QStringLiteral("Manage shortcuts…"),
            [this, id, name = item.name] { emit m_actions.shortcutsEditorRequested(id, name); });
    }
}

void AppContextMenu::add(const QString& title, std::function<void()> action)
{
    connect(addAction(title), &QAction::triggered, this, std::move(action));
}
