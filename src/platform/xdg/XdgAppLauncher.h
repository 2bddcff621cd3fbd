#pragma once

#include "DefaultApplications.h"
#include "core/ports/AppLauncher.h"

#include <QStringList>

#include <memory>

class DesktopEntry;
class LaunchRecord;

// Starts desktop entries directly (Exec expanded into arguments, never through a shell), through
// D-Bus activation where the entry asks for it, in a terminal where it says so.
class XdgAppLauncher final : public AppLauncher {
public:
    // Each launch gets a startup id from `launches`, so its windows can be told by it.
    // Addresses of schemes no application in `handlers` is registered for are refused.
    explicit XdgAppLauncher(std::shared_ptr<LaunchRecord> launches = {},
        DefaultApplications handlers = DefaultApplications(DefaultApplications::standardListFiles()));

    bool launch(const QString& desktopFile, const QList<QUrl>& documents = {}) override;
    bool launchNewWindowAction(const QString& desktopFile) override;
    bool reveal(const QString& path) override;
    bool open(const QUrl& url) override;

    // The id and name words that mark an entry's action as "new window".
    static bool isNewWindowAction(const QString& id, const QString& name);

private:
    bool run(const DesktopEntry& entry, const QString& exec, const QList<QUrl>& documents);
    bool activateOverDBus(const DesktopEntry& entry, const QList<QUrl>& documents);

    bool mayOpen(const QList<QUrl>& urls) const;

    std::shared_ptr<LaunchRecord> m_launches;
    DefaultApplications m_handlers;
};
