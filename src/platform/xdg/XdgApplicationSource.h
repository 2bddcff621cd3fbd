#pragma once

#include "core/ports/ApplicationSource.h"

#include <QString>
#include <QStringList>

class DesktopEntry;

// Desktop entries in the XDG application folders: $XDG_DATA_HOME/applications first, then each
// of $XDG_DATA_DIRS, then the flatpak and snap export folders. The first folder to have a file id
// wins, so the user's own entries override the system's. Entries are read through RegularFile:
// at most 1 MiB, never a FIFO or a device.
class XdgApplicationSource final : public ApplicationSource {
public:
    struct Environment {
        QStringList applicationFolders;
        QStringList currentDesktops; // $XDG_CURRENT_DESKTOP
        QStringList path; // $PATH, for TryExec
    };

    explicit XdgApplicationSource(Environment environment);
    // The folders and desktops of this process's environment.
    static Environment standardEnvironment();

    QList<InstalledApp> scan(std::stop_token stop) const override;
    std::optional<InstalledApp> readEntry(const QString& path) const override;
    QStringList searchFolders() const override { return m_environment.applicationFolders; }

    // An application entry the user launches from a menu: not hidden, shown in this desktop,
    // runnable.
    bool isListed(const DesktopEntry& entry) const;
    // Nothing unless the entry is of an application with a Name and an Exec line (or D-Bus
    // activation), every value within its cap. An empty file id gives an empty bundle id.
    static std::optional<InstalledApp> makeInstalledApp(const DesktopEntry& entry, const QString& fileId);

private:
    // The file id of a path in one of the folders: its path relative to the first folder holding it.
    std::optional<QString> fileIdOf(const QString& path) const;
    std::optional<InstalledApp> application(const DesktopEntry& entry, const QString& fileId) const;
    bool tryExecFound(const QString& tryExec) const;

    Environment m_environment;
};
