#pragma once

#include "core/models/AppFolder.h"
#include "core/models/InstalledApp.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The rules of the Start menu's folders, as pure functions over the stored list. An application id
// stands in at most one folder, at most once; ids of applications that are not installed stay stored.
namespace AppFolders {

// What the grouped list shows: each folder's installed members in the folder's order, then every
// listed application that is in no folder, in the given order.
struct Grouping {
    QList<QList<InstalledApp>> members; // one list per folder, in folder order
    QList<InstalledApp> ungrouped;
};

// `folders` with `bundleID` taken out of every folder and, when `target` names a folder, appended
// to the first folder of that id. A target no folder has leaves the application in none.
QList<AppFolder> moving(QList<AppFolder> folders, const QString& bundleID, const std::optional<QString>& target);
QSet<QString> groupedBundleIDs(const QList<AppFolder>& folders);
// A stored list that breaks the rule (edited by hand) still shows each application once, in the
// first folder that names it.
Grouping grouping(const QList<InstalledApp>& apps, const QList<AppFolder>& folders);

// An open, empty folder with a fresh id, named "New Folder".
AppFolder newFolder();
// The folder of that id renamed to `draft` without the white space around it; a blank draft keeps
// the old name.
QList<AppFolder> renaming(QList<AppFolder> folders, const QString& id, const QString& draft);
QList<AppFolder> removing(QList<AppFolder> folders, const QString& id);
QList<AppFolder> togglingExpanded(QList<AppFolder> folders, const QString& id);

} // namespace AppFolders
