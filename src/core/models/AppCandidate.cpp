/*
 * Copies what running applications need from each installed app, keeping order; an empty
 * `userFolder` marks no entry as the user's, otherwise a path prefix does.
 */
#include "AppCandidate.h"

QList<AppCandidate> appCandidatesOf(const QList<InstalledApp>& apps, const QString& userFolder)
{
    QList<AppCandidate> candidates;
    candidates.reserve(apps.size());
    for (const InstalledApp& app : apps)
        candidates.append({ app.bundleID, app.startupWMClass, app.tryExec, app.exec, app.name, app.url,
            !userFolder.isEmpty() && app.url.startsWith(userFolder) });
    return candidates;
}
