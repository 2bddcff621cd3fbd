/*
 * Gathers every part of the state into one JSON object and returns it as compact text. Each part
 * is computed afresh on each call from the services and bar controllers passed in; nothing is
 * cached.
 */
#include "PelluxState.h"

#include "ApplicationsState.h"
#include "BarState.h"
#include "HotkeysState.h"
#include "MenuState.h"
#include "StartMenuState.h"
#include "TrayState.h"
#include "UpdatesState.h"
#include "WindowsState.h"
#include "app/AppDependencies.h"

#include <QJsonDocument>

QByteArray pelluxState(
    const AppDependencies& dependencies, const std::vector<std::unique_ptr<PelluxWindowController>>& bars)
{
    // Each key names one part and must stay unique, since a repeated key would replace the earlier
    // part.
    const QJsonObject state {
        { QStringLiteral("bars"), barState(bars, *dependencies.preferences) },
        { QStringLiteral("installed"), installedState(*dependencies.discovery) },
        { QStringLiteral("running"), runningState(*dependencies.runningAppsService) },
        { QStringLiteral("badges"), badgesState(*dependencies.dockBadgeService) },
        { QStringLiteral("thumbnails"), thumbnailsState(*dependencies.windowsService) },
        { QStringLiteral("tray"), trayState(bars) },
        { QStringLiteral("startMenu"), startMenuState(*dependencies.startMenu, *dependencies.preferences) },
        { QStringLiteral("hotkeys"),
            hotkeysState(*dependencies.hotkeys, *dependencies.hotkeyRegistry, *dependencies.platform.hotkeyGrabbing) },
        { QStringLiteral("updates"), updatesState(*dependencies.updater, *dependencies.updateWindow) },
        { QStringLiteral("menu"), openMenuState() },
    };
    // Compact output has no spaces or line breaks, giving one line of JSON.
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}
