#include "PlatformServices.h"

#include "dbus/DBusLauncherEntrySource.h"
#include "dbus/NetworkManagerWiFi.h"
#include "null/NullAudioSystem.h"
#include "null/NullGlobalClickWatch.h"
#include "null/NullLauncherEntrySource.h"
#include "null/NullPanelWindowing.h"
#include "null/NullWiFiInterface.h"
#include "null/NullWindowCapture.h"
#include "null/NullWindowEnumerating.h"
#include "null/NullWindowSystem.h"
#include "proc/ProcProcessInspector.h"
#include "pulse/PulseAudioSystem.h"
#include "x11/X11EventHub.h"
#include "x11/X11GlobalClickWatch.h"
#include "x11/X11PanelWindowing.h"
#include "x11/X11WindowCapture.h"
#include "x11/X11WindowEnumerating.h"
#include "x11/X11WindowSystem.h"
#include "x11/XSettings.h"
#include "x11/XcbConnection.h"
#include "xdg/IconThemeLookup.h"
#include "xdg/IconThemeSetting.h"
#include "xdg/XdgAppLauncher.h"
#include "xdg/XdgApplicationSource.h"
#include "xdg/XdgBundleFiles.h"
#include "xdg/XdgIconLoader.h"

#include <QCoreApplication>
#include <QDBusConnection>

PlatformServices PlatformServices::create()
{
    PlatformServices services;
    QHash<QString, QVariant> desktopSettings;
    if (const auto x = XcbConnection::fromApplication()) {
        desktopSettings = XSettings::read(*x);
        // The backends subscribe once, when built; the window system keeps the hub for the session.
        const auto events = std::make_shared<X11EventHub>(*x);
        services.panelWindowing = std::make_shared<X11PanelWindowing>(*x, *events);
        services.windowSystem = std::make_shared<X11WindowSystem>(*x, events);
        services.globalClickWatch = std::make_shared<X11GlobalClickWatch>(*x, *events);
        services.windowCapture = std::make_shared<X11WindowCapture>(*x, *events);
        services.windowEnumerating = std::make_shared<X11WindowEnumerating>(*x);
        services.audioSystem = std::make_shared<PulseAudioSystem>();
        services.wifiInterface = std::make_shared<NetworkManagerWiFi>([] { return QDBusConnection::systemBus(); });
    } else {
        services.panelWindowing = std::make_shared<NullPanelWindowing>();
        services.windowSystem = std::make_shared<NullWindowSystem>();
        services.globalClickWatch = std::make_shared<NullGlobalClickWatch>();
        services.windowCapture = std::make_shared<NullWindowCapture>();
        services.windowEnumerating = std::make_shared<NullWindowEnumerating>();
        services.audioSystem = std::make_shared<NullAudioSystem>();
        services.wifiInterface = std::make_shared<NullWiFiInterface>();
    }
    services.processInspector = std::make_shared<ProcProcessInspector>();
    services.applicationSource = std::make_shared<XdgApplicationSource>(XdgApplicationSource::standardEnvironment());
    const QStringList iconFolders = IconThemeLookup::defaultBaseDirs();
    // A running settings daemon speaks for the desktop; without one, the user's GTK settings do.
    services.iconThemeName = desktopSettings.value(QStringLiteral("Net/IconThemeName")).toString();
    if (services.iconThemeName.isEmpty())
        services.iconThemeName = IconThemeSetting::read(IconThemeSetting::defaultSettingsFile(), iconFolders);
    services.reduceMotion = desktopSettings.value(QStringLiteral("Gtk/EnableAnimations"), 1).toInt() == 0;
    const auto iconTheme = std::make_shared<const IconThemeLookup>(services.iconThemeName, iconFolders);
    services.iconThemeFolders = iconTheme->baseDirsSafeForQt();
    services.bundleFiles = std::make_shared<XdgBundleFiles>(iconTheme);
    services.iconLoader = std::make_shared<XdgIconLoader>();
    services.launches = std::make_shared<LaunchRecord>(QCoreApplication::applicationPid());
    services.appLauncher = std::make_shared<XdgAppLauncher>(services.launches);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        services.launcherEntrySource = std::make_shared<DBusLauncherEntrySource>(bus);
    else
        services.launcherEntrySource = std::make_shared<NullLauncherEntrySource>();
    return services;
}
