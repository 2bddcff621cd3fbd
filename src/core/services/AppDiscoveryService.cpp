#include "AppDiscoveryService.h"

#include "core/LogCategories.h"

#include "Background.h"
#include "core/ports/ApplicationSource.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Real application folders have a handful of subfolders; a tree of thousands would only use up
// the user's inotify watches, which other programs need too. Deeper entries are still scanned.
constexpr qsizetype maxWatchedFolders = 1024;

// Changes within this are one batch; a storm of changes still gets a scan this often.
constexpr auto settleTime = 500ms;
constexpr auto maxWait = 3s;

QString nearestExistingFolder(const QString& folder)
{
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot())
        dir.setPath(QDir::cleanPath(dir.absoluteFilePath(QStringLiteral(".."))));
    return dir.absolutePath();
}

void addWithSubfolders(const QString& folder, QSet<QString>& folders, const std::stop_token& stop)
{
    folders.insert(QDir(folder).absolutePath());
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext() && folders.size() < maxWatchedFolders && !stop.stop_requested())
        folders.insert(it.next());
}

// How well an installed entry stands for a copy of it found elsewhere: the same name, then one
// that menus list.
int likeness(const InstalledApp& installed, const InstalledApp& copy)
{
    return (installed.name == copy.name ? 2 : 0) + (installed.isListed ? 1 : 0);
}

} // namespace

AppDiscoveryService::AppDiscoveryService(
    std::shared_ptr<const ApplicationSource> source, WorkerPool& workers, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_workers(workers)
    , m_settle(settleTime, maxWait)
{
    m_sincePublished.start();
    connect(&m_settle, &CoalescingTimer::timeout, this, &AppDiscoveryService::rescan);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &AppDiscoveryService::folderChanged);
}

AppDiscoveryService::~AppDiscoveryService()
{
    stop();
}

void AppDiscoveryService::start()
{
    rescan();
}

void AppDiscoveryService::stop()
{
    m_settle.stop();
    m_running.request_stop();
    m_rescanWanted = false;
    if (const QStringList watched = m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    m_watched = {};
}

// A newer rescan stops the running one rather than waiting behind it, except when nothing has
// been published for a while: then the running scan finishes first, so that scans slower than
// the changes still publish.
void AppDiscoveryService::rescan()
{
    if (!m_busy) {
        startRescan();
        return;
    }
    m_rescanWanted = true;
    if (m_sincePublished.elapsed() < std::chrono::milliseconds(maxWait).count())
        m_running.request_stop();
}

// The folders are walked off the main thread too: an application folder can be any tree.
void AppDiscoveryService::startRescan()
{
    m_busy = true;
    m_rescanWanted = false;
    m_running = std::stop_source();
    runInBackground<WatchPlan>(
        m_workers, this,
        [folders = m_source->searchFolders(), stop = m_running.get_token()] { return planWatch(folders, stop); },
        [this, stop = m_running.get_token()](const WatchPlan& plan) {
            if (stop.stop_requested()) {
                finishRescan();
                return;
            }
            // Watching before scanning: a change made during the scan calls for another one.
            watch(plan);
            scan();
        });
}

void AppDiscoveryService::finishRescan()
{
    m_busy = false;
    if (m_rescanWanted)
        startRescan();
}

AppDiscoveryService::WatchPlan AppDiscoveryService::planWatch(
    const QStringList& searchFolders, const std::stop_token& stop)
{
    WatchPlan plan;
    for (const QString& folder : searchFolders) {
        if (QDir(folder).exists())
            addWithSubfolders(folder, plan.folders, stop);
        else
            plan.standIns[nearestExistingFolder(folder)].append(folder);
    }
    return plan;
}

void AppDiscoveryService::watch(const WatchPlan& plan)
{
    QSet<QString> wanted = plan.folders;
    for (auto it = plan.standIns.cbegin(); it != plan.standIns.cend(); ++it)
        wanted.insert(it.key());
    const QStringList watched = m_watcher.directories();
    QStringList gone;
    for (const QString& path : watched)
        if (!wanted.contains(path))
            gone.append(path);
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString& path : std::as_const(wanted))
        if (!watched.contains(path))
            added.append(path);
    if (!added.isEmpty() && !m_watcher.addPaths(added).isEmpty())
        qCCritical(lcDiscovery, "Failed to create FSEventStream for app directories");
    m_watched = plan;
}

void AppDiscoveryService::scan()
{
    runInBackground<QList<InstalledApp>>(
        m_workers, this,
        [source = m_source, stop = m_running.get_token()] {
            QList<InstalledApp> apps = source->scan(stop);
            if (!stop.stop_requested())
                sortByName(apps);
            return apps;
        },
        [this, stop = m_running.get_token()](const QList<InstalledApp>& apps) {
            if (!stop.stop_requested())
                publish(apps);
            finishRescan();
        });
}

void AppDiscoveryService::publish(QList<InstalledApp> allApps)
{
    const auto isListed = [](const InstalledApp& app) { return app.isListed; };
    // Usually every entry is listed, and the two lists share one copy.
    QList<InstalledApp> listed = allApps;
    if (!std::all_of(allApps.cbegin(), allApps.cend(), isListed)) {
        listed.clear();
        listed.reserve(std::count_if(allApps.cbegin(), allApps.cend(), isListed));
        std::copy_if(allApps.cbegin(), allApps.cend(), std::back_inserter(listed), isListed);
    }
    qCInfo(lcDiscovery, "Discovered %ld apps", static_cast<long>(listed.size()));
    m_sincePublished.start();
    // The first scan is always published, even empty: others wait for it.
    if (m_scanned && allApps == m_allApps)
        return;
    m_scanned = true;
    m_allApps = std::move(allApps);
    m_apps = std::move(listed);
    m_indexByID.clear();
    for (qsizetype i = 0; i < m_allApps.size(); ++i)
        m_indexByID.insert(m_allApps.at(i).bundleID, i);
    emit appsChanged(m_apps);
}

void AppDiscoveryService::folderChanged(const QString& path)
{
    if (m_watched.folders.contains(path)) {
        m_settle.poke();
        return;
    }
    // Other files come and go in a parent such as ~/.local/share all the time; only a step towards
    // a missing folder, or the parent vanishing, changes what must be watched.
    const QStringList missing = m_watched.standIns.value(path);
    if (std::any_of(missing.cbegin(), missing.cend(),
            [&](const QString& folder) { return nearestExistingFolder(folder) != path; }))
        m_settle.poke();
}

std::optional<InstalledApp> AppDiscoveryService::app(const QString& bundleID) const
{
    const auto found = m_indexByID.constFind(bundleID);
    if (found == m_indexByID.cend())
        return std::nullopt;
    return m_allApps.at(*found);
}

void AppDiscoveryService::lookUp(const QString& bundleIDOrFile, QObject* context, LookupCallback done) const
{
    if (!context || !done)
        return;
    if (!QDir::isAbsolutePath(bundleIDOrFile)) {
        QTimer::singleShot(0, context, [found = app(bundleIDOrFile), done = std::move(done)] { done(found); });
        return;
    }
    runInBackground<std::optional<InstalledApp>>(
        m_workers, context, [source = m_source, path = bundleIDOrFile] { return source->readEntry(path); },
        [self = QPointer<const AppDiscoveryService>(this), done = std::move(done)](
            const std::optional<InstalledApp>& entry) { done(self ? self->installedFor(entry) : std::nullopt); });
}

std::optional<InstalledApp> AppDiscoveryService::installedFor(const std::optional<InstalledApp>& entry) const
{
    if (!entry)
        return std::nullopt;
    // In an application folder: its file id, even before a scan has seen the file.
    if (!entry->bundleID.isEmpty())
        return app(entry->bundleID).value_or(*entry);
    // A D-Bus activated entry is named after its bus name, which is the application's id.
    if (entry->exec.isEmpty())
        return app(QFileInfo(entry->url).completeBaseName());
    const InstalledApp* best = nullptr;
    for (const InstalledApp& installed : m_allApps) {
        if (installed.exec == entry->exec && (!best || likeness(installed, *entry) > likeness(*best, *entry)))
            best = &installed;
    }
    return best ? std::optional(*best) : std::nullopt;
}

void AppDiscoveryService::sortByName(QList<InstalledApp>& apps)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(apps.begin(), apps.end(),
        [&](const InstalledApp& a, const InstalledApp& b) { return collator.compare(a.name, b.name) < 0; });
}
