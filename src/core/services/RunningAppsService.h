#pragma once

#include "core/features/windows/ScreenScales.h"
#include "core/models/AppCandidate.h"
#include "core/models/ClientWindow.h"
#include "core/models/ProcessIdentity.h"
#include "core/models/RunningApp.h"
#include "core/models/WindowIdentity.h"
#include "core/services/AppMatcher.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

class LaunchRecord;
class ProcessInspector;
class WindowSystem;

// The running applications, in the order they appeared: windows grouped by the installed
// application they belong to ("wmclass:" + class when none). Kept up to date window by window,
// so a change costs what it touches, not what is open; published only when the list changes.
class RunningAppsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<RunningApp> runningApps READ runningApps NOTIFY runningAppsChanged)
public:
    // `launches` names the entries of the launches Pellux made; none without it.
    RunningAppsService(WindowSystem& windows, const ProcessInspector& processes, qint32 ownPid,
        std::shared_ptr<const LaunchRecord> launches = {}, QObject* parent = nullptr);

    void start();
    void stop();
    // Every valid desktop entry, those the Start menu hides included, in precedence order.
    void setCandidates(const QList<AppCandidate>& candidates);
    // The monitors' pixel ratios, for the size below which a window does not count.
    void setScreenScales(const ScreenScales& scales);
    const ScreenScales& screenScales() const { return m_scales; }

    QList<RunningApp> runningApps() const { return m_runningApps; }
    // The taskbar windows of one application, in the order they appeared.
    QList<WindowId> windowsOf(const QString& bundleID) const;
    QString bundleIDOf(WindowId window) const;
    // A window of it is really on screen: mapped on this desktop, not minimized, drawn, and at
    // least as large as the active mark asks.
    bool hasOnScreenWindow(const QString& bundleID) const;

signals:
    void runningAppsChanged(const QList<RunningApp>& apps);

private:
    struct Tracked {
        ClientWindow window;
        quint64 sequence = 0;
        QString bundleID;
        bool matched = false;
        bool listed = false; // in its application's group
        bool shown = false; // counts for the active mark
    };
    struct Process {
        std::optional<ProcessIdentity> identity; // read on first use
        int windows = 0;
    };
    struct Group {
        QList<WindowId> windows; // in the order they appeared
        int shown = 0;
    };

    void resync();
    void onWindowsChanged(const QList<WindowId>& added, const QList<WindowId>& removed);
    void onWindowsUpdated(const QList<WindowId>& changed);
    void onActiveWindowChanged();
    void addWindow(WindowId id);
    void removeWindow(WindowId id);
    void updateWindow(WindowId id);
    void ensureMatched(WindowId id, int depth);
    void rematch(WindowId id, int depth);
    void rematchDependents(WindowId id, int depth);
    WindowIdentity identityOf(const Tracked& tracked, int depth);
    void relist(WindowId id);
    void unlist(Tracked& tracked);
    void linkRelations(const ClientWindow& window);
    void unlinkRelations(const ClientWindow& window);
    void acquireProcess(qint32 pid);
    void releaseProcess(qint32 pid);
    ProcessIdentity processOf(qint32 pid);
    void followActiveWindow();
    void touch(const QString& bundleID);
    void publish();
    RunningApp entryFor(const QString& bundleID, const Group& group) const;

    WindowSystem& m_windows;
    const ProcessInspector& m_processes;
    qint32 m_ownPid;
    std::shared_ptr<const LaunchRecord> m_launches;
    bool m_started = false;
    std::unique_ptr<AppMatcher> m_matcher;
    QHash<QString, QString> m_names;
    ScreenScales m_scales;
    QHash<WindowId, Tracked> m_tracked;
    quint64 m_nextSequence = 0;
    // Windows whose transient-for parent or group leader is the key.
    QHash<WindowId, QSet<WindowId>> m_dependents;
    QHash<qint32, Process> m_processCache;
    QHash<QString, Group> m_groups;
    QString m_activeApp;
    QSet<QString> m_touched;
    QList<RunningApp> m_runningApps; // in the order the applications appeared
    QHash<QString, qsizetype> m_positions;
};
