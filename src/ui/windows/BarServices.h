#pragma once

#include <QString>

class AppActionsService;
class AppDiscoveryService;
class BatteryService;
class ClockService;
class DockBadgeService;
class GlobalClickWatch;
class InputSourceService;
class PanelWindowing;
class PreferencesStore;
class RecentDocumentsService;
class RunningAppsService;
class ShowDesktopService;
class StatusItemsService;
class StartMenuController;
class TaskbarIcons;
class UpdaterService;
class VolumeService;
class WiFiService;
class WindowActivationService;
class WindowsService;

// What one bar window is given by the application, grouped by feature; everything outlives the bar.
struct BarServices {
    // The bar's buttons; a bar without `discovery` shows none.
    struct Apps {
        AppDiscoveryService* discovery = nullptr;
        RunningAppsService* running = nullptr;
        DockBadgeService* badges = nullptr;
        AppActionsService* actions = nullptr;
        const TaskbarIcons* icons = nullptr;
        // The menus' recent project folders; none without it.
        const RecentDocumentsService* recentDocuments = nullptr;
        // The desktop's file manager, listed only when pinned or asked for.
        QString fileManagerID;
    };
    // The window previews (none without both) and the show-desktop strip.
    struct Windows {
        WindowsService* windows = nullptr;
        WindowActivationService* activation = nullptr;
        ShowDesktopService* showDesktop = nullptr;
    };
    // The bar window and its flyouts.
    struct Panels {
        PanelWindowing* windowing = nullptr;
        GlobalClickWatch* clickWatch = nullptr;
        bool reduceMotion = false;
    };

    // The tray's items; an item whose service is missing is never shown.
    struct Tray {
        ClockService* clock = nullptr;
        BatteryService* battery = nullptr;
        InputSourceService* inputSource = nullptr;
        VolumeService* volume = nullptr;
        WiFiService* wifi = nullptr;
        StatusItemsService* statusItems = nullptr;
        // Shows its indicator while an update waits.
        UpdaterService* updater = nullptr;
    };

    // The Start menu every bar's Start button opens; none leaves the button without effect.
    struct StartMenu {
        StartMenuController* controller = nullptr;
    };

    PreferencesStore* preferences = nullptr;
    Apps apps;
    Windows windows;
    Panels panels;
    Tray tray;
    StartMenu startMenu;
};
