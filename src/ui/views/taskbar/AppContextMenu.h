#pragma once

#include "core/features/recent/RecentDocument.h"
#include "core/features/taskbar/TaskbarItem.h"

#include <QMenu>

class AppActionsService;
class PreferencesStore;

// The menu of an application's button: open, a new window, quit, pin or unpin, show its entry in the
// file manager, its recent project folders, and the user's shortcuts for it. Built for one item as it is when the menu
// opens.
class AppContextMenu : public QMenu {
    Q_OBJECT
public:
    // `fileManagerID` is never offered to quit: the desktop needs it.
    AppContextMenu(const TaskbarItem& item, AppActionsService& actions, const PreferencesStore& preferences,
        const QString& fileManagerID, const QList<RecentDocument>& recent = {}, QWidget* parent = nullptr);

private:
    void add(const QString& title, std::function<void()> action);

    AppActionsService& m_actions;
};
