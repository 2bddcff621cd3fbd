/*
 * Builds every long-lived service once, in an order where each constructor finds the services it
 * takes already made, and wires the signals that tie them together. create() begins with the
 * settings file and the preferences store on top of it, then the worker pools and platform
 * services, and then the services that hold references to those. start() sets them working, and
 * running-app tracking waits for the first list of installed applications. barServices() and
 * preferencesServices() hand out raw pointers into the shared services, which stay valid while
 * some copy of AppDependencies still holds them.
 */
#include "AppDependencies.h"

#include "UpdateSource.h"
#include "Version.h"
#include "core/features/dock/DockToggleService.h"
#include "core/features/hotkeys/GlobalHotkeysService.h"
#include "core/features/hotkeys/HotkeyRegistry.h"
#include "core/features/hotkeys/StoredHotkeys.h"
#include "core/features/recent/RecentDocumentsService.h"
#include "core/features/showdesktop/ShowDesktopService.h"
#include "core/features/taskbar/TaskbarIcons.h"
#include "core/features/updates/UpdaterService.h"
#include "core/features/windowfitting/WindowFittingService.h"
#include "core/features/windows/WindowsService.h"
#include "core/services/AppActionsService.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/DockBadgeService.h"
#include "core/services/IconCacheService.h"
#include "core/services/LoginItemService.h"
#include "core/services/PermissionsService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WindowActivationService.h"
#include "core/services/WorkerPool.h"
#include "platform/posix/ProcessRun.h"
#include "platform/updates/GcryptSignatureVerifier.h"
#include "platform/xdg/DefaultApplications.h"
#include "platform/xdg/DefaultsDomainFile.h"
#include "platform/xdg/XdgAutostart.h"
#include "ui/views/preferences/PreferencesView.h"
#include "ui/views/startmenu/PowerColumn.h"
#include "ui/windows/ShortcutsEditorController.h"
#include "ui/windows/StartMenuController.h"
#include "ui/windows/UpdateWindowController.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPointer>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// A burst of changes (a script, a flood over the bus) costs one settings write per pace.
constexpr std::chrono::milliseconds settingsWritePace(200);

// What the desktop starts at login: an AppImage's own mount is gone by then, the image is not.
QString launchedProgram()
{
    // An unset or empty APPIMAGE falls back to the running binary's own path.
    const QString image = qEnvironmentVariable("APPIMAGE");
    return image.isEmpty() ? QCoreApplication::applicationFilePath() : image;
}

// The settings inside the Start menu take the menu's corners, as its rows do.
QWidget* menuSettingsView(const PreferencesServices& services)
{
    auto* view = new PreferencesView(services);
    PreferencesStore& prefs = *services.preferences;
    const auto followMenuStyle
        = [view, &prefs] { view->setSquareHighlights(prefs.menuWindowStyle() != HighlightStyle::Mac); };
    prefs.afterStored(&PreferencesStore::menuWindowStyleChanged, view, followMenuStyle);
    // Applied once now so the view opens with the current style and not only after the first
    // change.
    followMenuStyle();
    return view;
}

// The feed and key this build was made with; without a key, nothing is ever checked.
Updater::Source buildUpdateSource()
{
    return {
        .feedUrl = QUrl(QString::fromLatin1(updateFeedUrl)),
        .verifier = GcryptSignatureVerifier::fromHex(QByteArray(updatePublicKeyHex)),
        .currentVersion = QString::fromLatin1(pelluxVersion),
    };
}

} // namespace

AppDependencies AppDependencies::create()
{
    AppDependencies d;
    const auto settingsFile = std::make_shared<DefaultsDomainFile>(DefaultsDomainFile::standardPath());
    settingsFile->tidyUpAtStart();
    // Set before the preferences store is built on this file, so writes made through it follow the
    // pace.
    settingsFile->setWritePace(settingsWritePace);
    d.userDefaults = settingsFile;
    d.preferences = std::make_shared<PreferencesStore>(*d.userDefaults);
    // Two threads for file reads here and one for the display below; the platform services take
    // this pool, so it is made before them.
    d.fileWorkers = std::make_shared<WorkerPool>(2);
    d.platform = PlatformServices::create(*d.fileWorkers);
    // Qt's own icon lookups (the bar's symbols) follow the desktop's theme too.
    QIcon::setThemeSearchPaths(d.platform.iconThemeFolders);
    // The search paths are set before the name, so the first lookup of the theme searches the
    // desktop's folders.
    QIcon::setThemeName(d.platform.iconThemeName);
    d.displayWorkers = std::make_shared<WorkerPool>(1);
    d.discovery = std::make_shared<AppDiscoveryService>(d.platform.applicationSource, *d.fileWorkers);
    d.runningAppsService = std::make_shared<RunningAppsService>(
        *d.platform.windowSystem, *d.platform.processInspector, ::getpid(), d.platform.launches);
    // Connected with the running-apps service as context, so the connection ends if that object is
    // destroyed. Each report from discovery rebuilds the candidates from the full list of
    // applications.
    QObject::connect(d.discovery.get(), &AppDiscoveryService::appsChanged, d.runningAppsService.get(),
        [running = d.runningAppsService.get(), discovery = d.discovery.get()] {
            // Windows find the entries the Start menu hides too.
            static const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/applications/");
            running->setCandidates(appCandidatesOf(discovery->allApps(), userFolder));
        });
    d.dockBadgeService = std::make_shared<DockBadgeService>(*d.platform.launcherEntrySource);
    d.dockBadgeService->followKnownApps(*d.discovery, *d.runningAppsService);
    d.iconCache = std::make_shared<IconCacheService>(d.platform.bundleFiles, d.platform.iconLoader, *d.fileWorkers);
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // The commands are chosen by XDG_CURRENT_DESKTOP, which is empty when unset, and are run
    // through runViaProcess.
    d.dockToggle = std::make_shared<DockToggleService>(
        *d.userDefaults, DockCommands::forDesktop(desktop),
        [](const ShellCommand& command) { return runViaProcess(command); }, desktop);
    d.permissions = std::make_shared<PermissionsService>(d.platform.privacyPermissions);
    d.windowActivator = std::make_shared<WindowActivationService>(*d.platform.windowSystem, *d.runningAppsService,
        *d.platform.appLauncher, [discovery = d.discovery.get()](const QString& bundleID) {
            const std::optional<InstalledApp> app = discovery->app(bundleID);
            return app ? app->url : QString();
        });
    // These services are passed by reference, so each must outlive appActions; all of them are
    // held in d.
    d.appActions = std::make_shared<AppActionsService>(AppActionsService::Services {
        *d.discovery, *d.runningAppsService, *d.preferences, *d.windowActivator, *d.platform.appLauncher });
    d.recentDocuments = std::make_shared<RecentDocumentsService>(RecentDocumentsService::Services { *d.preferences,
        *d.runningAppsService, *d.discovery, d.platform.focusedDocuments, *d.fileWorkers, QDir::homePath() });
    d.taskbarIcons
        = std::make_shared<TaskbarIcons>(*d.discovery, *d.iconCache, *d.runningAppsService, *d.platform.windowSystem);
    d.showDesktop = std::make_shared<ShowDesktopService>(*d.platform.windowSystem, ::getpid());
    d.windowFitting
        = std::make_shared<WindowFittingService>(*d.platform.windowSystem, *d.runningAppsService, ::getpid());
    d.windowsService = std::make_shared<WindowsService>(*d.platform.windowSystem, *d.runningAppsService,
        *d.platform.windowCapture, d.platform.windowEnumerating, *d.displayWorkers);
    d.tray = TrayServices::create(d.platform, *d.preferences);
    d.hotkeys = std::make_shared<StoredHotkeys>(*d.preferences, *d.platform.hotkeyGrabbing);
    d.hotkeyRegistry = std::make_shared<HotkeyRegistry>(*d.hotkeys, *d.platform.hotkeyGrabbing);
    d.updater = std::make_shared<UpdaterService>(
        Updater::Services { *d.platform.updateTransport, *d.platform.packageInstaller, *d.preferences },
        buildUpdateSource());
    // The window is made after the updater because it takes it, and is then set as the updater's
    // user driver through a raw pointer that d keeps alive.
    d.updateWindow = std::make_shared<UpdateWindowController>(d.updater->updater(), *d.platform.panelWindowing);
    d.updater->updater().setUserDriver(d.updateWindow.get());
    // preferencesServices() is copied here, after hotkeys, dockToggle and updater exist; copied
    // earlier, it would hold null pointers. The copy is used each time the menu asks for a
    // settings view.
    d.startMenu = std::make_shared<StartMenuController>(
        StartMenuController::Services {
            .preferences = d.preferences.get(),
            .discovery = d.discovery.get(),
            .actions = d.appActions.get(),
            .icons = d.iconCache.get(),
            .windowing = d.platform.panelWindowing.get(),
            .clickWatch = d.platform.globalClickWatch.get(),
            .windowFitting = d.windowFitting.get(),
            .launcher = d.platform.appLauncher.get(),
        },
        StartMenuController::Parts { .makeColumn
            = PowerColumn::maker(*d.preferences, d.platform.powerService, d.platform.fileDescriber, d.fileWorkers),
            .makeSettingsView = [services = d.preferencesServices()] { return menuSettingsView(services); } });
    d.shortcutsEditor = std::make_shared<ShortcutsEditorController>(*d.preferences, d.platform.panelWindowing.get());
    // Each request from an application's menu opens the one shared editor.
    QObject::connect(d.appActions.get(), &AppActionsService::shortcutsEditorRequested, d.shortcutsEditor.get(),
        &ShortcutsEditorController::present);
    d.fileManagerID
        = DefaultApplications(DefaultApplications::standardListFiles()).defaultFor(QStringLiteral("inode/directory"));
    // The autostart entry runs the AppImage when there is one, so the desktop starts something
    // that still exists at login.
    d.autostart = std::make_shared<XdgAutostart>(XdgAutostart::standard(launchedProgram()));
    d.loginItem = std::make_shared<LoginItemService>(*d.autostart, *d.preferences);
    d.globalHotkeys = std::make_shared<GlobalHotkeysService>(*d.hotkeyRegistry);
    // Wired last, once the Start menu, show desktop and appActions all exist.
    d.wireHotkeys(*d.globalHotkeys, *d.startMenu, *d.showDesktop);
    // Returned by value; the copy shares every service through its shared pointers.
    return d;
}

void AppDependencies::start()
{
    // Windows are grouped by the installed applications: grouped before the first scan, every
    // window would show as an unknown application for a moment and then move.
    QObject::connect(discovery.get(), &AppDiscoveryService::appsChanged, runningAppsService.get(),
        &RunningAppsService::start, Qt::SingleShotConnection);
    discovery->start();
    dockBadgeService->start();
    // Global hotkeys begin in the state the stored preference asks for.
    globalHotkeys->setEnabled(preferences->globalHotkeysEnabled());
    permissions->startPolling();
    loginItem->start();
    windowFitting->start();
    recentDocuments->start();
}

void AppDependencies::wireHotkeys(
    GlobalHotkeysService& hotkeys, StartMenuController& menu, ShowDesktopService& desktop) const
{
    // A QPointer turns into null when its object is destroyed, so a hotkey pressed after that
    // point does nothing and never reaches a dangling pointer.
    hotkeys.onToggleStartMenu = [menu = QPointer(&menu)] {
        if (menu)
            menu->toggleOnMainScreen();
    };
    hotkeys.onShowDesktop = [desktop = QPointer(&desktop)] {
        if (desktop)
            desktop->toggle();
    };
    // The index is passed on as is; the actions service decides what it means.
    hotkeys.onLaunchPinned = [actions = QPointer(appActions.get())](int index) {
        if (actions)
            actions->activateOrLaunchPinned(index);
    };
}

BarServices AppDependencies::barServices() const
{
    // Raw pointers for the bars; they are valid only while the shared pointers here keep the
    // services alive.
    return {
        .preferences = preferences.get(),
        .apps = {
            .discovery = discovery.get(),
            .running = runningAppsService.get(),
            .badges = dockBadgeService.get(),
            .actions = appActions.get(),
            .icons = taskbarIcons.get(),
            .recentDocuments = recentDocuments.get(),
            .fileManagerID = fileManagerID,
        },
        .windows = {
            .windows = windowsService.get(),
            .activation = windowActivator.get(),
            .showDesktop = showDesktop.get(),
        },
        .panels = {
            .windowing = platform.panelWindowing.get(),
            .clickWatch = platform.globalClickWatch.get(),
            .reduceMotion = platform.reduceMotion,
        },
        .tray = trayServices(),
        .startMenu = { .controller = startMenu.get() },
    };
}

BarServices::Tray AppDependencies::trayServices() const
{
    // The tray services are made before the updater and do not take it, so it is added here.
    BarServices::Tray services = tray.forBars();
    services.updater = updater.get();
    return services;
}

PreferencesServices AppDependencies::preferencesServices() const
{
    return {
        .preferences = preferences.get(),
        .hotkeys = hotkeys.get(),
        .dockToggle = dockToggle.get(),
        .version = QStringLiteral("%1 (%2)").arg(QLatin1String(pelluxVersion), QLatin1String(pelluxBuildNumber)),
        .updater = updater.get(),
    };
}
