#include "PlatformServices.h"

#include "dbus/DBusLauncherEntrySource.h"
#include "dbus/DBusStatusItemHost.h"
#include "dbus/LogindSleepWatch.h"
#include "dbus/NetworkManagerWiFi.h"
#include "dbus/PowerService.h"
#include "dbus/StatusItemIcons.h"
#include "dbus/UPowerPowerSource.h"
#include "locale/HelperDatePatternSource.h"
#include "null/NullGlobalClickWatch.h"
#include "null/NullHotkeyGrabbing.h"
#include "null/NullKeyboardLayouts.h"
#include "null/NullLauncherEntrySource.h"
#include "null/NullPanelWindowing.h"
#include "null/NullWindowCapture.h"
#include "null/NullWindowEnumerating.h"
#include "null/NullWindowSystem.h"
#include "posix/WallClockWatch.h"
#include "proc/ProcProcessInspector.h"
#include "pulse/PulseAudioSystem.h"
#include "sysfs/PowerSupplies.h"
#include "sysfs/SysfsPowerSource.h"
#include "updates/HelperUpdateTransport.h"
#include "updates/SystemPackageInstaller.h"
#include "x11/X11EventHub.h"
#include "x11/X11GlobalClickWatch.h"
#include "x11/X11HotkeyGrabbing.h"
#include "x11/X11KeyboardLayouts.h"
#include "x11/X11PanelWindowing.h"
#include "x11/X11Permissions.h"
#include "x11/X11WindowCapture.h"
#include "x11/X11WindowEnumerating.h"
#include "x11/X11WindowSystem.h"
#include "x11/XSettings.h"
#include "x11/XcbConnection.h"
#include "xdg/IconThemeLookup.h"
#include "xdg/IconThemeSetting.h"
#include "xdg/RecentlyUsedDocumentSource.h"
#include "xdg/XdgAppLauncher.h"
#include "xdg/XdgApplicationSource.h"
#include "xdg/XdgBundleFiles.h"
#include "xdg/XdgFileDescriber.h"
#include "xdg/XdgIconLoader.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>

namespace {

using DesktopSettings = QHash<QString, QVariant>;

// Other programs' windows, Pellux's own panels and the keyboard's layouts: X11 when the application
// runs on the xcb platform.
DesktopSettings addWindowBackends(PlatformServices& services, WorkerPool& fileWorkers)
{
    const auto x = XcbConnection::fromApplication();
    if (!x) {
        services.panelWindowing = std::make_shared<NullPanelWindowing>();
        services.windowSystem = std::make_shared<NullWindowSystem>();
        services.globalClickWatch = std::make_shared<NullGlobalClickWatch>();
        services.hotkeyGrabbing = std::make_shared<NullHotkeyGrabbing>();
        services.windowCapture = std::make_shared<NullWindowCapture>();
        services.windowEnumerating = std::make_shared<NullWindowEnumerating>();
        services.keyboardLayouts = std::make_shared<NullKeyboardLayouts>();
        return {};
    }
    // Qt's own connection is to $DISPLAY too.
    const QByteArray display = qgetenv("DISPLAY");
    // The backends subscribe once, when built; the window system keeps the hub for the session.
    const auto events = std::make_shared<X11EventHub>(*x, std::make_unique<XcbPrivateConnection>(display));
    services.panelWindowing = std::make_shared<X11PanelWindowing>(*x, *events);
    services.windowSystem = std::make_shared<X11WindowSystem>(*x, events);
    services.globalClickWatch = std::make_shared<X11GlobalClickWatch>(*x, *events);
    services.hotkeyGrabbing = std::make_shared<X11HotkeyGrabbing>(*x, *events);
    services.windowCapture = std::make_shared<X11WindowCapture>(*x, *events, display);
    services.windowEnumerating = std::make_shared<X11WindowEnumerating>(*x);
    services.keyboardLayouts = std::make_shared<X11KeyboardLayouts>(*x, events, fileWorkers);
    return XSettings::read(*x);
}

// A running settings daemon speaks for the desktop; without one, the user's GTK settings do.
std::shared_ptr<const IconThemeLookup> addDesktopTheme(
    PlatformServices& services, const DesktopSettings& desktopSettings)
{
    const QStringList iconFolders = IconThemeLookup::defaultBaseDirs();
    services.iconThemeName = desktopSettings.value(QStringLiteral("Net/IconThemeName")).toString();
    if (services.iconThemeName.isEmpty())
        services.iconThemeName = IconThemeSetting::read(IconThemeSetting::defaultSettingsFile(), iconFolders);
    services.reduceMotion = desktopSettings.value(QStringLiteral("Gtk/EnableAnimations"), 1).toInt() == 0;
    const auto iconTheme = std::make_shared<const IconThemeLookup>(services.iconThemeName, iconFolders);
    services.iconThemeFolders = iconTheme->baseDirsSafeForQt();
    services.bundleFiles = std::make_shared<XdgBundleFiles>(iconTheme);
    services.iconLoader = std::make_shared<XdgIconLoader>();
    services.fileDescriber = std::make_shared<XdgFileDescriber>(services.bundleFiles, services.iconLoader);
    return iconTheme;
}

// The installed applications, the programs behind windows, and launching.
void addApplicationBackends(PlatformServices& services)
{
    services.processInspector = std::make_shared<ProcProcessInspector>();
    services.applicationSource = std::make_shared<XdgApplicationSource>(XdgApplicationSource::standardEnvironment());
    services.launches = std::make_shared<LaunchRecord>(QCoreApplication::applicationPid());
    services.appLauncher = std::make_shared<XdgAppLauncher>(services.launches);
    services.focusedDocuments = std::make_shared<RecentlyUsedDocumentSource>(
        RecentlyUsedDocumentSource::standardXbelPath(), QDir::homePath());
}

void addBadgeSource(PlatformServices& services)
{
    // A connection of their own: a flood of badges never delays the control interface.
    const QDBusConnection bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("app.pellux.badges"));
    if (bus.isConnected())
        services.launcherEntrySource = std::make_shared<DBusLauncherEntrySource>(bus);
    else
        services.launcherEntrySource = std::make_shared<NullLauncherEntrySource>();
}

// A connection of its own, made when the tray starts: the items' traffic never delays the control
// interface.
void addStatusItemHost(
    PlatformServices& services, WorkerPool& fileWorkers, std::shared_ptr<const IconThemeLookup> iconTheme)
{
    const auto sessionBus = [] {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("app.pellux.statusitems"));
    };
    services.statusItemHost = std::make_shared<DBusStatusItemHost>(
        sessionBus, fileWorkers, std::make_shared<const StatusItemIcons>(std::move(iconTheme)));
}

// The battery, Wi-Fi, the machine's sleep and the power actions go through the system bus, the battery from the kernel
// while UPower is not there; sound from the Pulse server. Each connects when it starts, after the
// first bar.
void addSystemServices(PlatformServices& services, WorkerPool& fileWorkers)
{
    const auto systemBus = [] { return QDBusConnection::systemBus(); };
    services.audioSystem = std::make_shared<PulseAudioSystem>();
    services.wifiInterface = std::make_shared<NetworkManagerWiFi>(systemBus);
    services.powerSource = std::make_shared<UPowerPowerSource>(
        systemBus, std::make_unique<SysfsPowerSource>(fileWorkers, QString::fromLatin1(PowerSupplies::standardFolder)));
    services.clockEvents.append(std::make_shared<WallClockWatch>());
    services.clockEvents.append(std::make_shared<LogindSleepWatch>(systemBus));
    services.datePatterns = std::make_shared<HelperDatePatternSource>(
        HelperDatePatternSource::findHelper(QStringLiteral(PELLUX_HELPER_FOLDER)));
    services.powerService = std::make_shared<PowerService>(
        PowerService::Buses { systemBus, [] { return QDBusConnection::sessionBus(); } },
        PowerService::sessionOfEnvironment());
}

// Nothing connects before the first check.
void addUpdateBackends(PlatformServices& services)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    services.updateTransport = std::make_shared<HelperUpdateTransport>(
        HelperUpdateTransport::findHelper(QStringLiteral(PELLUX_HELPER_FOLDER)),
        cache + QStringLiteral("/pellux/updates"), QStringLiteral("Pellux/") + QCoreApplication::applicationVersion());
    services.packageInstaller = std::make_shared<SystemPackageInstaller>();
}

} // namespace

PlatformServices PlatformServices::create(WorkerPool& fileWorkers)
{
    PlatformServices services;
    const DesktopSettings desktopSettings = addWindowBackends(services, fileWorkers);
    auto iconTheme = addDesktopTheme(services, desktopSettings);
    addApplicationBackends(services);
    addBadgeSource(services);
    addSystemServices(services, fileWorkers);
    addStatusItemHost(services, fileWorkers, std::move(iconTheme));
    addUpdateBackends(services);
    // Without a display nothing is listed or captured, so nothing needs granting either.
    services.privacyPermissions = std::make_shared<X11Permissions>();
    return services;
}
