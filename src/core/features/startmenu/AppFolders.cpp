/*
 * Edits the Start menu's folder list as pure functions. Each function takes the list by value,
 * matches folders by id and returns the changed copy. `grouping` combines the stored list with the
 * installed applications to give what the menu shows.
 */
#include "AppFolders.h"

#include <QCoreApplication>
#include <QHash>
#include <QUuid>

namespace AppFolders {

QList<AppFolder> moving(QList<AppFolder> folders, const QString& bundleID, const std::optional<QString>& target)
{
    // The id is removed from every folder first, so it ends up in at most one folder even if
    // several stored it.
    for (AppFolder& folder : folders)
        folder.bundleIDs.removeAll(bundleID);
    // With no target the application leaves all folders and shows as ungrouped.
    if (!target)
        return folders;
    for (AppFolder& folder : folders) {
        if (folder.id == *target) {
            folder.bundleIDs.append(bundleID);
            break;
        }
    }
    return folders;
}

QSet<QString> groupedBundleIDs(const QList<AppFolder>& folders)
{
    QSet<QString> ids;
    for (const AppFolder& folder : folders)
        for (const QString& id : folder.bundleIDs)
            ids.insert(id);
    return ids;
}

Grouping grouping(const QList<InstalledApp>& apps, const QList<AppFolder>& folders)
{
    QHash<QString, qsizetype> indexByID;
    indexByID.reserve(apps.size());
    // The first application with a given id wins, so a duplicate id in `apps` resolves to the
    // earlier entry.
    for (qsizetype i = 0; i < apps.size(); ++i)
        if (!indexByID.contains(apps[i].bundleID))
            indexByID.insert(apps[i].bundleID, i);
    Grouping result;
    QSet<QString> shown;
    for (const AppFolder& folder : folders) {
        QList<InstalledApp> members;
        for (const QString& id : folder.bundleIDs) {
            const auto found = indexByID.constFind(id);
            // `shown` is shared across folders, so an id listed in two folders appears only in the
            // first. Ids with no installed application are skipped here but stay stored.
            if (found != indexByID.cend() && !shown.contains(id)) {
                members.append(apps[*found]);
                shown.insert(id);
            }
        }
        // Empty folders still get a list, so `members[i]` stays aligned with `folders[i]`.
        result.members.append(members);
    }
    const QSet<QString> grouped = groupedBundleIDs(folders);
    // Every stored id counts as grouped, including ids shown only once as duplicates. An
    // application whose id is in any folder never appears here.
    for (const InstalledApp& app : apps)
        if (!grouped.contains(app.bundleID))
            result.ungrouped.append(app);
    return result;
}

AppFolder newFolder()
{
    return {
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
        .name = QCoreApplication::translate("AppFolders", "New Folder"),
        .bundleIDs = {},
        .isExpanded = true,
    };
}

QList<AppFolder> renaming(QList<AppFolder> folders, const QString& id, const QString& draft)
{
    const QString name = draft.trimmed();
    if (name.isEmpty())
        return folders;
    // Every folder with that id is renamed, not only the first.
    for (AppFolder& folder : folders)
        if (folder.id == id)
            folder.name = name;
    return folders;
}

QList<AppFolder> removing(QList<AppFolder> folders, const QString& id)
{
    folders.removeIf([&](const AppFolder& folder) { return folder.id == id; });
    return folders;
}

QList<AppFolder> togglingExpanded(QList<AppFolder> folders, const QString& id)
{
    for (AppFolder& folder : folders)
        if (folder.id == id)
            folder.isExpanded = !folder.isExpanded;
    return folders;
}

} // namespace AppFolders
