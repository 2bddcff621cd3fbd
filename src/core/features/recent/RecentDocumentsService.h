#pragma once

#include "RecentDocument.h"

#include "core/models/RunningApp.h"
#include "core/ports/FocusedDocumentSource.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class AppDiscoveryService;
class PreferencesStore;
class RunningAppsService;
class WorkerPool;

// The project folders each application worked in, remembered when it is activated: its current
// document is looked up on a worker, walked up to its project folder, and the folder kept first in
// the application's list under "pellux.recentProjects".
class RecentDocumentsService : public QObject {
    Q_OBJECT
public:
    static constexpr int maxPerApp = 10;

    // Everything outlives the service; `home` bounds the walk up to a project folder.
    struct Services {
        PreferencesStore& preferences;
        RunningAppsService& running;
        const AppDiscoveryService& discovery;
        std::shared_ptr<const FocusedDocumentSource> documents;
        WorkerPool& workers;
        QString home;
    };

    explicit RecentDocumentsService(Services services, QObject* parent = nullptr);

    // Observes activations.
    void start();
    void stop();

    // The remembered folders that still exist, most recent first, at most `limit`.
    QList<RecentDocument> recentDocuments(const QString& bundleID, int limit) const;
    // Puts `folderURL` first in the application's list, without repeats, keeping `maxPerApp`.
    void record(const QString& bundleID, const QString& folderURL);

signals:
    // After a folder was remembered; for tests and the state report.
    void recorded(const QString& bundleID, const QString& folderURL);

private:
    void onRunningAppsChanged(const QList<RunningApp>& apps);
    void lookUp();
    DocumentOwner ownerOf(const RunningApp& app) const;

    Services m_services;
    QString m_activeApp;
    // The application that became active, looked up once it has stayed so for a moment.
    std::optional<RunningApp> m_settling;
    QTimer m_settle;
    bool m_started = false;
};
