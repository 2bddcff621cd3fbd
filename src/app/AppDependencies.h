#pragma once

#include "TrayServices.h"
#include "platform/PlatformServices.h"
#include "ui/views/preferences/PreferencesServices.h"
#include "ui/windows/BarServices.h"

#include <memory>

class AppActionsService;
class AppDiscoveryService;
class Autostart;
class DockBadgeService;
class GlobalHotkeysService;
class HotkeyRegistry;
class DockToggleService;
class HotkeyStoring;
class IconCacheService;
class LoginItemService;
class PermissionsService;
class WindowActivationService;
class PreferencesStore;
class RecentDocumentsService;
class ShortcutsEditorController;
class RunningAppsService;
class ShowDesktopService;
class StartMenuController;
class WindowFittingService;
class WindowsService;
class TaskbarIcons;
class UpdaterService;
class UpdateWindowController;
class UserDefaults;
class WorkerPool;

// Every long-lived service, built once; copies share the same services.
struct AppDependencies {
    std::shared_ptr<UserDefaults> userDefaults;
    std::shared_ptr<PreferencesStore> preferences;
    PlatformServices platform;
    // Threads that read the user's files (application folders, icons): never waited for at quit.
    std::shared_ptr<WorkerPool> fileWorkers;
    // Threads that use the display connection, which must wait for them before it closes.
    std::shared_ptr<WorkerPool> displayWorkers;
    std::shared_ptr<AppDiscoveryService> discovery;
    std::shared_ptr<RunningAppsService> runningAppsService;
    std::shared_ptr<DockBadgeService> dockBadgeService;
    std::shared_ptr<IconCacheService> iconCache;
    std::shared_ptr<DockToggleService> dockToggle;
    std::shared_ptr<PermissionsService> permissions;
    std::shared_ptr<WindowActivationService> windowActivator;
    std::shared_ptr<AppActionsService> appActions;
    std::shared_ptr<RecentDocumentsService> recentDocuments;
    std::shared_ptr<TaskbarIcons> taskbarIcons;
    std::shared_ptr<ShowDesktopService> showDesktop;
    std::shared_ptr<WindowFittingService> windowFitting;
    std::shared_ptr<WindowsService> windowsService;
    TrayServices tray;
    // One Start menu for every bar.
    std::shared_ptr<StartMenuController> startMenu;
    // One "Pellux Shortcuts" window, for whichever application's menu asked last.
    std::shared_ptr<ShortcutsEditorController> shortcutsEditor;
    std::shared_ptr<Autostart> autostart;
    std::shared_ptr<LoginItemService> loginItem;
    std::shared_ptr<HotkeyStoring> hotkeys;
    std::shared_ptr<HotkeyRegistry> hotkeyRegistry;
    std::shared_ptr<GlobalHotkeysService> globalHotkeys;
    std::shared_ptr<UpdaterService> updater;
    // The updater's own window, made at its first use.
    std::shared_ptr<UpdateWindowController> updateWindow;
    QString fileManagerID;

    // Builds the services in order, each later one taking earlier ones.
    static AppDependencies create();
    void start();
    // The hotkeys' actions: the Start menu on the main monitor, show desktop, a pinned application.
    void wireHotkeys(GlobalHotkeysService& hotkeys, StartMenuController& menu, ShowDesktopService& desktop) const;

    BarServices barServices() const;
    PreferencesServices preferencesServices() const;

private:
    BarServices::Tray trayServices() const;
};
