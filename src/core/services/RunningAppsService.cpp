/*
 * Keeps a live list of running applications by matching each client window from the window system
 * to an application ID and grouping windows under that ID. Window events flow from the signal
 * handlers through add, remove and update into rematch, which builds an identity from window
 * properties, the owning process and already matched parent or leader windows. relist files
 * matched windows into per-application groups ordered by arrival, and any application whose group
 * or activity changes is marked with touch. publish runs at the end of each handler and turns only
 * the marked applications into a changed list signal. start must be called before events are
 * followed; setCandidates supplies the entries that matches are made against.
 */
#include "RunningAppsService.h"

#include "core/features/windows/VisibleWindow.h"
#include "core/ports/ProcessInspector.h"
#include "core/ports/WindowSystem.h"
#include "core/services/LaunchRecord.h"

#include <algorithm>

namespace {

// A window matched to this ID is never listed, just like a window of this process.
const QString ownBundleID = QStringLiteral("app.pellux.Pellux");
// Transient and group-leader chains are short; a longer one is a loop.
constexpr int maxChain = 8;

// What matching reads of a window; any other change leaves its application as it was.
bool sameEvidence(const ClientWindow& a, const ClientWindow& b)
{
    // Title, frame and other fields are not compared, so a change to them only updates visibility
    // and the published entry, never the match.
    return a.wmInstance == b.wmInstance && a.wmClass == b.wmClass && a.gtkApplicationId == b.gtkApplicationId
        && a.kdeDesktopFile == b.kdeDesktopFile && a.bamfDesktopFile == b.bamfDesktopFile && a.startupId == b.startupId
        && a.pid == b.pid && a.transientFor == b.transientFor && a.groupLeader == b.groupLeader;
}

} // namespace

// Until setCandidates is called, the matcher is built from an empty candidate list.
RunningAppsService::RunningAppsService(WindowSystem& windows, const ProcessInspector& processes, qint32 ownPid,
    std::shared_ptr<const LaunchRecord> launches, QObject* parent)
    : QObject(parent)
    , m_windows(windows)
    , m_processes(processes)
    , m_ownPid(ownPid)
    , m_launches(std::move(launches))
    , m_matcher(std::make_unique<AppMatcher>(QList<AppCandidate>()))
{
}

void RunningAppsService::start()
{
    // A second start would connect every signal twice, so it is ignored.
    if (m_started)
        return;
    m_started = true;
    connect(&m_windows, &WindowSystem::windowsChanged, this, &RunningAppsService::onWindowsChanged);
    connect(&m_windows, &WindowSystem::windowsUpdated, this, &RunningAppsService::onWindowsUpdated);
    connect(&m_windows, &WindowSystem::activeWindowChanged, this, &RunningAppsService::onActiveWindowChanged);
    resync();
}

void RunningAppsService::stop()
{
    // Drops every connection from the window system to this object but keeps the tracked state; a
    // later start rebuilds it all through resync.
    disconnect(&m_windows, nullptr, this, nullptr);
    m_started = false;
}

void RunningAppsService::setCandidates(const QList<AppCandidate>& candidates)
{
    // A new matcher can give any window a different ID, so a running service reads everything
    // again.
    m_matcher = std::make_unique<AppMatcher>(candidates);
    m_names.clear();
    // When several candidates share a desktop ID, the first one's name is kept.
    for (const AppCandidate& candidate : candidates)
        if (!m_names.contains(candidate.desktopId))
            m_names.insert(candidate.desktopId, candidate.name);
    if (m_started)
        resync();
}

void RunningAppsService::setScreenScales(const ScreenScales& scales)
{
    if (scales == m_scales)
        return;
    m_scales = scales;
    // Scales decide only whether a window counts as shown; relist returns early for windows whose
    // state does not change.
    for (auto it = m_tracked.cbegin(); it != m_tracked.cend(); ++it)
        relist(it.key());
    publish();
}

QList<WindowId> RunningAppsService::windowsOf(const QString& bundleID) const
{
    // An unknown ID gives an empty group, so an empty list.
    return m_groups.value(bundleID).windows;
}

QString RunningAppsService::bundleIDOf(WindowId window) const
{
    return m_tracked.value(window).bundleID;
}

bool RunningAppsService::hasOnScreenWindow(const QString& bundleID) const
{
    return m_groups.value(bundleID).shown > 0;
}

// Everything read afresh: at start and when the installed entries change.
void RunningAppsService::resync()
{
    // Every old group is marked before the tables are cleared, so publish drops applications that
    // no longer have windows.
    const QList<WindowId> current = m_windows.clientWindows();
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it)
        touch(it.key());
    m_tracked.clear();
    m_dependents.clear();
    m_processCache.clear();
    m_groups.clear();
    // All windows are added before any is matched, so a window can find its parent or leader even
    // when that one comes later in the list.
    for (WindowId id : current)
        addWindow(id);
    for (WindowId id : current)
        ensureMatched(id, 0);
    followActiveWindow();
    publish();
}

void RunningAppsService::onWindowsChanged(const QList<WindowId>& added, const QList<WindowId>& removed)
{
    // Removals come first, so an ID found in both lists ends up tracked afresh.
    for (WindowId id : removed)
        removeWindow(id);
    for (WindowId id : added)
        addWindow(id);
    // Matched once all have arrived, so a dialog listed before its parent still finds it; windows
    // that named a newcomer as their parent or leader are judged again.
    for (WindowId id : added) {
        ensureMatched(id, 0);
        rematchDependents(id, 0);
    }
    followActiveWindow();
    publish();
}

void RunningAppsService::onWindowsUpdated(const QList<WindowId>& changed)
{
    for (WindowId id : changed)
        updateWindow(id);
    followActiveWindow();
    publish();
}

void RunningAppsService::onActiveWindowChanged()
{
    followActiveWindow();
    publish();
}

void RunningAppsService::addWindow(WindowId id)
{
    // Windows the system no longer knows and ones already tracked are skipped. A new window is
    // unmatched, so relist ignores it until rematch runs.
    const auto window = m_windows.window(id);
    if (!window || m_tracked.contains(id))
        return;
    Tracked tracked;
    tracked.window = *window;
    // The sequence never restarts, even on resync, and orders windows within a group by arrival.
    tracked.sequence = m_nextSequence++;
    m_tracked.insert(id, tracked);
    linkRelations(*window);
    acquireProcess(window->pid);
}

void RunningAppsService::removeWindow(WindowId id)
{
    const auto it = m_tracked.find(id);
    if (it == m_tracked.end())
        return;
    // Unlisted while its ID and flags still hold, so the right group shrinks.
    unlist(*it);
    unlinkRelations(it->window);
    releaseProcess(it->window.pid);
    m_tracked.erase(it);
    // Its dependents lose this parent; the lookup in identityOf now fails for it, so they are
    // judged without it.
    rematchDependents(id, 0);
}

void RunningAppsService::updateWindow(WindowId id)
{
    // The old fields are kept in before so the old relations and pid can be undone.
    const auto fresh = m_windows.window(id);
    const auto it = m_tracked.find(id);
    if (!fresh || it == m_tracked.end())
        return;
    const ClientWindow before = std::exchange(it->window, *fresh);
    if (sameEvidence(before, *fresh)) {
        relist(id);
        touch(it->bundleID); // its name or pid may come from this window
        return;
    }
    // Relations are swapped before rematch, so dependents follow the new parent and leader.
    unlinkRelations(before);
    linkRelations(*fresh);
    if (before.pid != fresh->pid) {
        acquireProcess(fresh->pid);
        releaseProcess(before.pid);
    }
    rematch(id, 0);
}

void RunningAppsService::ensureMatched(WindowId id, int depth)
{
    const auto it = m_tracked.constFind(id);
    // A window that is already matched keeps its ID; only the first match happens here.
    if (it != m_tracked.cend() && !it->matched)
        rematch(id, depth);
}

void RunningAppsService::rematch(WindowId id, int depth)
{
    auto it = m_tracked.find(id);
    if (it == m_tracked.end())
        return;
    it->matched = true; // before the parents are matched, so a loop ends
    const WindowIdentity identity = identityOf(*it, depth);
    const QString bundleID = m_matcher->match(identity);
    it = m_tracked.find(id); // matching the parents may have grown the table
    // Same ID and already listed: only its visibility can have changed.
    if (it->bundleID == bundleID && it->listed) {
        relist(id);
        return;
    }
    const bool changed = it->bundleID != bundleID;
    unlist(*it);
    it->bundleID = bundleID;
    relist(id);
    // Windows that depend on this one are judged again one level deeper, which stops at maxChain.
    if (changed)
        rematchDependents(id, depth + 1);
}

void RunningAppsService::rematchDependents(WindowId id, int depth)
{
    if (depth >= maxChain)
        return;
    // Unmatched dependents are skipped; ensureMatched reaches them later.
    for (WindowId dependent : m_dependents.value(id))
        if (dependent != id && m_tracked.value(dependent).matched)
            rematch(dependent, depth);
}

WindowIdentity RunningAppsService::identityOf(const Tracked& tracked, int depth)
{
    // A copy, so these fields stay readable while related windows are matched below.
    const ClientWindow window = tracked.window;
    const ProcessIdentity running = processOf(window.pid);
    WindowIdentity identity;
    identity.wmInstance = window.wmInstance;
    identity.wmClass = window.wmClass;
    identity.kdeDesktopFile = window.kdeDesktopFile;
    identity.bamfDesktopFile = window.bamfDesktopFile;
    identity.gtkApplicationId = window.gtkApplicationId;
    identity.flatpakAppId = running.flatpakAppId;
    identity.snapDesktopHint = running.snapDesktopHint;
    identity.appImagePath = running.appImagePath;
    identity.executablePath = running.executablePath;
    identity.commandLine = running.commandLine;
    if (m_launches && !window.startupId.isEmpty())
        identity.launchedDesktopFile = m_launches->desktopFileOf(window.startupId);
    // A parent or leader is matched first and passes on its ID. For example, when a dialog comes
    // before its main window, the main window is matched at depth 1 and the dialog gets the main
    // window's ID as its transient parent app. Zero IDs, self references, untracked windows and
    // the depth limit give no value.
    const auto related = [&](WindowId other) -> std::optional<QString> {
        if (!other || other == window.id || depth >= maxChain || !m_tracked.contains(other))
            return std::nullopt;
        ensureMatched(other, depth + 1);
        return m_tracked.value(other).bundleID;
    };
    identity.transientParentApp = related(window.transientFor);
    identity.groupLeaderApp = related(window.groupLeader);
    return identity;
}

void RunningAppsService::relist(WindowId id)
{
    const auto it = m_tracked.find(id);
    if (it == m_tracked.end() || !it->matched)
        return;
    // Listed windows are a subset of matched ones, and shown windows are a subset of listed ones.
    const bool listed = VisibleWindow::isApplicationWindow(it->window, m_ownPid) && it->bundleID != ownBundleID;
    const bool shown = listed && VisibleWindow::showsItsApplication(it->window, m_scales.scaleOf(it->window.frame));
    if (listed == it->listed && shown == it->shown)
        return;
    unlist(*it);
    if (!listed)
        return;
    Group& group = m_groups[it->bundleID];
    const quint64 sequence = it->sequence;
    // Groups stay sorted by sequence because every insert goes through this search. With sequences
    // 3 and 9 in a group, a window with sequence 5 goes between them.
    const auto at = std::lower_bound(group.windows.begin(), group.windows.end(), sequence,
        // A group holds tracked windows only; found, not copied, for each step of the search.
        [this](WindowId other, quint64 s) { return m_tracked.constFind(other)->sequence < s; });
    group.windows.insert(at, id);
    group.shown += shown ? 1 : 0;
    it->listed = true;
    it->shown = shown;
    touch(it->bundleID);
}

void RunningAppsService::unlist(Tracked& tracked)
{
    if (!tracked.listed)
        return;
    const auto group = m_groups.find(tracked.bundleID);
    if (group != m_groups.end()) {
        group->windows.removeOne(tracked.window.id);
        group->shown -= tracked.shown ? 1 : 0;
        // A group is erased once empty, so every group in the table has at least one window, which
        // entryFor relies on.
        if (group->windows.isEmpty())
            m_groups.erase(group);
    }
    tracked.listed = tracked.shown = false;
    touch(tracked.bundleID);
}

void RunningAppsService::linkRelations(const ClientWindow& window)
{
    // Zero and self references are not linked, in line with what identityOf ignores.
    for (WindowId related : { window.transientFor, window.groupLeader })
        if (related && related != window.id)
            m_dependents[related].insert(window.id);
}

void RunningAppsService::unlinkRelations(const ClientWindow& window)
{
    for (WindowId related : { window.transientFor, window.groupLeader }) {
        const auto it = m_dependents.find(related);
        if (it == m_dependents.end())
            continue;
        it->remove(window.id);
        if (it->isEmpty())
            m_dependents.erase(it);
    }
}

// A process is read once, when a window of it is first matched, and forgotten with its last window.
void RunningAppsService::acquireProcess(qint32 pid)
{
    // pids of zero or less are never cached, so processOf returns an empty identity for them.
    if (pid > 0)
        ++m_processCache[pid].windows;
}

void RunningAppsService::releaseProcess(qint32 pid)
{
    const auto it = m_processCache.find(pid);
    // Releasing an unknown pid does nothing.
    if (it != m_processCache.end() && --it->windows <= 0)
        m_processCache.erase(it);
}

ProcessIdentity RunningAppsService::processOf(qint32 pid)
{
    const auto it = m_processCache.find(pid);
    if (it == m_processCache.end())
        return {};
    // The process is read once, on first use, and cached.
    if (!it->identity)
        it->identity = m_processes.identity(pid);
    return *it->identity;
}

// Asked of the window system, not remembered from its signal: a window that appears active is
// published so in one go, not first as inactive.
void RunningAppsService::followActiveWindow()
{
    const auto it = m_tracked.constFind(m_windows.activeWindow());
    // An untracked or missing active window gives an empty ID, so no application is active.
    const QString app = it != m_tracked.cend() ? it->bundleID : QString();
    if (app == m_activeApp)
        return;
    // Both the old and the new active application are marked, since both entries change their
    // active flag.
    touch(std::exchange(m_activeApp, app));
    touch(app);
}

void RunningAppsService::touch(const QString& bundleID)
{
    // Empty IDs are never marked, so windows grouped under an empty ID are never published.
    if (!bundleID.isEmpty())
        m_touched.insert(bundleID);
}

// Only the applications something happened to are looked at again.
void RunningAppsService::publish()
{
    // The marks are taken and cleared at once, so each publish sees only what changed since the
    // last one.
    const QSet<QString> touched = std::exchange(m_touched, {});
    const auto gone
        = [&](const RunningApp& app) { return touched.contains(app.bundleID) && !m_groups.contains(app.bundleID); };
    bool changed = false;
    // Removing entries shifts their indexes, so the positions are rebuilt. For example, from A, B,
    // C with B gone, A stays at 0 and C moves to 1.
    if (std::any_of(touched.begin(), touched.end(),
            [&](const QString& id) { return m_positions.contains(id) && !m_groups.contains(id); })) {
        m_runningApps.removeIf(gone);
        m_positions.clear();
        for (qsizetype i = 0; i < m_runningApps.size(); ++i)
            m_positions.insert(m_runningApps.at(i).bundleID, i);
        changed = true;
    }
    for (const QString& bundleID : touched) {
        const auto group = m_groups.constFind(bundleID);
        if (group == m_groups.cend())
            continue;
        const auto position = m_positions.constFind(bundleID);
        const RunningApp entry = entryFor(bundleID, *group);
        if (position == m_positions.cend()) {
            // New applications go at the end, so the list keeps the order of first appearance.
            m_positions.insert(bundleID, m_runningApps.size());
            m_runningApps.append(entry);
            changed = true;
        } else if (m_runningApps.at(*position) != entry) {
            m_runningApps[*position] = entry;
            changed = true;
        }
    }
    // Nothing is sent when no entry was added, removed or altered.
    if (changed)
        emit runningAppsChanged(m_runningApps);
}

RunningApp RunningAppsService::entryFor(const QString& bundleID, const Group& group) const
{
    // The first window is the one that arrived earliest. Its pid is published, and its class or
    // title serves as a name when there is no candidate name.
    const ClientWindow& first = m_tracked.find(group.windows.first())->window;
    QString name = m_names.value(bundleID);
    if (name.isEmpty())
        name = !first.wmClass.isEmpty() ? first.wmClass : !first.title.isEmpty() ? first.title : bundleID;
    // An application counts as active only while it has a shown window.
    return { bundleID, name, first.pid, bundleID == m_activeApp && group.shown > 0 };
}
