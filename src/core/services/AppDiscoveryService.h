#pragma once

#include "CoalescingTimer.h"
#include "core/models/InstalledApp.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class ApplicationSource;
class WorkerPool;

// The applications installed on the machine, sorted by name, scanned again whenever something
// changes in the application folders. Changes within half a second make one scan, and a storm of
// changes still gets one every three seconds. Scans never pile up: one runs at a time, at most one
// waits, and a newer one stops the running scan unless nothing has been published for three
// seconds. A folder that does not exist yet is waited for in its nearest existing parent, whose
// other changes are ignored.
class AppDiscoveryService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<InstalledApp> apps READ apps NOTIFY appsChanged)
public:
    using LookupCallback = std::function<void(const std::optional<InstalledApp>&)>;

    // Scans and file reads run on `workers`, which must outlive the service.
    AppDiscoveryService(
        std::shared_ptr<const ApplicationSource> source, WorkerPool& workers, QObject* parent = nullptr);
    // Stops, so that a scan still running ends early.
    ~AppDiscoveryService() override;

    void start();
    void stop();
    void rescan();

    // What menus list.
    QList<InstalledApp> apps() const { return m_apps; }
    // Every application entry of the last scan, the ones menus hide included (isListed false):
    // their windows must still find them, and a pinned one must still launch and show its name.
    QList<InstalledApp> allApps() const { return m_allApps; }
    // The entry of the last scan with this id, listed or not.
    std::optional<InstalledApp> app(const QString& bundleID) const;
    // The installed application of a bundle id, or of a desktop file (an absolute path, such as a
    // file dropped on the bar): a file in an application folder by its file id; one from elsewhere
    // by the installed entry with the same Exec (or, for a D-Bus activated entry, the same name).
    // Nothing when the file is not an application entry or matches none. Always answers later,
    // on `context`'s thread, and never once `context` is gone.
    void lookUp(const QString& bundleIDOrFile, QObject* context, LookupCallback done) const;

    // By localised, case-insensitive name.
    static void sortByName(QList<InstalledApp>& apps);

signals:
    // After the first scan, and after every later one that changed what was found; `apps` is
    // what menus list.
    void appsChanged(const QList<InstalledApp>& apps);

private:
    // What to watch: existing application folders with their subfolders, and for each missing
    // folder its nearest existing parent.
    struct WatchPlan {
        QSet<QString> folders;
        QHash<QString, QStringList> standIns;
    };

    static WatchPlan planWatch(const QStringList& searchFolders, const std::stop_token& stop);
    void startRescan();
    void watch(const WatchPlan& plan);
    void scan();
    // Starts the rescan asked for meanwhile, if any.
    void finishRescan();
    void publish(QList<InstalledApp> allApps);
    void folderChanged(const QString& path);
    std::optional<InstalledApp> installedFor(const std::optional<InstalledApp>& entry) const;

    std::shared_ptr<const ApplicationSource> m_source;
    WorkerPool& m_workers;
    QList<InstalledApp> m_apps;
    QList<InstalledApp> m_allApps;
    QHash<QString, qsizetype> m_indexByID;
    QFileSystemWatcher m_watcher;
    WatchPlan m_watched;
    CoalescingTimer m_settle;
    std::stop_source m_running;
    QElapsedTimer m_sincePublished;
    bool m_busy = false;
    bool m_rescanWanted = false;
    bool m_scanned = false;
};
