/*
 * Gathers into one JSON object whether the updater is set up, its feed URL as text, whether a
 * check can run, whether an update is waiting and its version, and the update window's own state.
 */
#include "UpdatesState.h"

#include "core/features/updates/UpdaterService.h"
#include "ui/windows/UpdateWindowController.h"

QJsonObject updatesState(const UpdaterService& updater, const UpdateWindowController& window)
{
    return {
        { QStringLiteral("configured"), updater.isConfigured() },
        { QStringLiteral("feed"), updater.updater().feedUrl().toString() },
        { QStringLiteral("canCheckForUpdates"), updater.canCheckForUpdates() },
        { QStringLiteral("isUpdateAvailable"), updater.isUpdateAvailable() },
        { QStringLiteral("availableVersion"), updater.availableVersion() },
        { QStringLiteral("window"), window.state() },
    };
}
