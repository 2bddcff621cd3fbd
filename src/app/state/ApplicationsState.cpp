/*
 * Copies the installed, running and badge services' current data into JSON for the state report,
 * each function reading its service once. Nothing is kept between calls.
 */
#include "ApplicationsState.h"

#include "core/services/AppDiscoveryService.h"
#include "core/services/DockBadgeService.h"
#include "core/services/RunningAppsService.h"

QJsonObject installedState(const AppDiscoveryService& discovery)
{
    QJsonArray ids;
    for (const InstalledApp& app : discovery.apps())
        ids.append(app.bundleID);
    // The count is the number of ids collected above, so the two always agree.
    return { { QStringLiteral("count"), ids.size() }, { QStringLiteral("ids"), ids } };
}

QJsonArray runningState(const RunningAppsService& running)
{
    QJsonArray apps;
    for (const RunningApp& app : running.runningApps()) {
        apps.append(QJsonObject {
            { QStringLiteral("id"), app.bundleID },
            { QStringLiteral("name"), app.name },
            { QStringLiteral("pid"), app.processIdentifier },
            { QStringLiteral("active"), app.isActive },
        });
    }
    // Order is that of runningApps(), the bar order.
    return apps;
}

QJsonObject badgesState(const DockBadgeService& badges)
{
    QJsonObject state;
    const DockBadgeMap details = badges.badgeDetails();
    for (auto it = details.begin(); it != details.end(); ++it) {
        QJsonObject badge { { QStringLiteral("urgent"), it->urgent } };
        // An empty badge text leaves the key out, so a missing "text" means no text.
        if (!it->badgeText().isEmpty())
            badge.insert(QStringLiteral("text"), it->badgeText());
        // Progress is reported only when it is shown and has a value; otherwise the key is absent.
        if (it->progressVisible && it->progress)
            badge.insert(QStringLiteral("progress"), *it->progress);
        // Each badge is keyed by its key in the badge map.
        state.insert(it.key(), badge);
    }
    return state;
}
