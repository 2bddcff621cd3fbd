/*
 * Remembers, for each application, the project folders it worked in. Changes of the active
 * application are debounced by a single-shot timer. Once an application has stayed active for
 * `settleTime`, its focused document is fetched on a worker and walked up to a project folder.
 * That folder is then put first in the application's stored list. Nothing is observed until
 * `start`, and `stop` drops a pending lookup. Lists are read back filtered to folders that still
 * exist.
 */
#include "RecentDocumentsService.h"

#include "ProjectFolder.h"

#include "core/services/AppDiscoveryService.h"
#include "core/services/Background.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"

#include <QFileInfo>

namespace {

// The folder a document belongs to, as the file URL text that is remembered.
std::optional<QString> projectFolderURL(const std::optional<FocusedDocument>& document, const QString& home)
{
    // No document, or a relative path, yields nothing, so nothing is recorded.
    if (!document || !QFileInfo(document->path).isAbsolute())
        return std::nullopt;
    // A folder starts the walk at itself; a file starts at its containing folder and falls back to
    // that folder.
    const QString folder = document->isFolder ? ProjectFolder::resolveFolder(document->path, home)
                                              : ProjectFolder::resolve(document->path, home);
    return QUrl::fromLocalFile(folder).toString();
}

// A switch the user makes lasts longer than this; a burst of new windows (a session restored)
// changes the active application many times a second, and only the last one is looked up.
constexpr std::chrono::milliseconds settleTime { 300 };

} // namespace

RecentDocumentsService::RecentDocumentsService(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleTime);
    connect(&m_settle, &QTimer::timeout, this, &RecentDocumentsService::lookUp);
}

void RecentDocumentsService::start()
{
    // A second connect would deliver each change twice.
    if (m_started)
        return;
    m_started = true;
    connect(&m_services.running, &RunningAppsService::runningAppsChanged, this,
        &RecentDocumentsService::onRunningAppsChanged);
    // Seeds from the current list, so an application already active at start is looked up.
    onRunningAppsChanged(m_services.running.runningApps());
}

void RecentDocumentsService::stop()
{
    // `m_activeApp` is kept, so after a restart an application that is still active is not looked
    // up until the active application changes.
    disconnect(&m_services.running, nullptr, this, nullptr);
    m_settle.stop();
    m_settling.reset();
    m_started = false;
}

// An activation is a change of the active application; the list changes for many other reasons.
void RecentDocumentsService::onRunningAppsChanged(const QList<RunningApp>& apps)
{
    const auto active = std::find_if(apps.begin(), apps.end(), [](const RunningApp& app) { return app.isActive; });
    const QString activeApp = active == apps.end() ? QString() : active->bundleID;
    // Only a change of the active application restarts the wait; other list updates leave a
    // pending timer running.
    if (activeApp == m_activeApp)
        return;
    m_activeApp = activeApp;
    // Each activation, or the loss of any active one, cancels the pending lookup, so in a burst
    // only an activation that lasts 300 ms is looked up.
    m_settling.reset();
    m_settle.stop();
    if (active == apps.end())
        return;
    m_settling = *active;
    m_settle.start();
}

DocumentOwner RecentDocumentsService::ownerOf(const RunningApp& app) const
{
    DocumentOwner owner { app.bundleID, app.name, {}, app.processIdentifier, false };
    if (const std::optional<InstalledApp> installed = m_services.discovery.app(app.bundleID)) {
        owner.name = installed->name;
        owner.exec = installed->exec;
        // Categories are separated by ';': for example "System;TerminalEmulator;" contains
        // "TerminalEmulator".
        owner.isTerminal
            = installed->category && installed->category->split(u';').contains(QLatin1String("TerminalEmulator"));
    }
    return owner;
}

void RecentDocumentsService::lookUp()
{
    if (!m_settling)
        return;
    // Clearing first turns a second timeout with no new activation into a no-op.
    const RunningApp app = *std::exchange(m_settling, std::nullopt);
    const DocumentOwner owner = ownerOf(app);
    runInBackground<std::optional<QString>>(
        m_services.workers, this,
        [documents = m_services.documents, owner, home = m_services.home] {
            return projectFolderURL(documents->focusedDocument(owner), home);
        },
        [this, bundleID = app.bundleID](const std::optional<QString>& folderURL) {
            if (folderURL)
                record(bundleID, *folderURL);
        });
}

void RecentDocumentsService::record(const QString& bundleID, const QString& folderURL)
{
    if (bundleID.isEmpty() || folderURL.isEmpty())
        return;
    // The whole map is copied, edited and written back.
    TextListMap store = m_services.preferences.recentProjects();
    QStringList& folders = store[bundleID];
    // For example, recording A in [B, A, C] gives [A, B, C]; an eleventh distinct folder pushes
    // out the oldest.
    folders.removeAll(folderURL);
    folders.prepend(folderURL);
    folders = folders.mid(0, maxPerApp);
    m_services.preferences.setRecentProjects(store);
    emit recorded(bundleID, folderURL);
}

QList<RecentDocument> RecentDocumentsService::recentDocuments(const QString& bundleID, int limit) const
{
    QList<RecentDocument> documents;
    // Stored order is most recent first; stale entries are skipped without counting toward
    // `limit`, and they stay stored.
    for (const QString& text : m_services.preferences.recentProjects().value(bundleID)) {
        if (documents.size() >= limit)
            break;
        // Strict parsing rejects malformed text, and URLs that are not local files are skipped.
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() || !QFileInfo::exists(url.toLocalFile()))
            continue;
        const QString name = QFileInfo(url.toLocalFile()).fileName();
        // The root folder "/" has an empty file name, so its path is used as the label.
        documents.append({ url, name.isEmpty() ? url.toLocalFile() : name });
    }
    return documents;
}
