#pragma once

#include "InstalledApp.h"

#include <QList>
#include <QString>
#include <QStringList>

// What running applications need of one valid desktop entry, shown in the Start menu or not
// (NoDisplay): windows of an entry the menu hides still find it.
struct AppCandidate {
    QString desktopId = {}; // the desktop file id without ".desktop"
    QString startupWmClass = {}; // StartupWMClass
    QString tryExec = {}; // TryExec
    QStringList exec = {}; // Exec split into arguments, field codes left in place
    QString name = {}; // the localised Name
    QString desktopFile = {}; // path of the desktop file
    bool isUserEntry = false; // found in the user's own applications folder

    bool operator==(const AppCandidate&) const = default;
};

// The candidates of installed applications; those whose file lies in `userFolder` (the user's
// own applications folder, ending in '/') are the user's entries.
QList<AppCandidate> appCandidatesOf(const QList<InstalledApp>& apps, const QString& userFolder = {});
