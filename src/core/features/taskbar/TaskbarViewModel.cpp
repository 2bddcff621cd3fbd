/*
 * Merges the preferences' pinned ids, the running applications, installed entries and badges into
 * the bar's items, and asks the layout calculator how many of them fit in the width the view
 * reports. Changes to apps, running apps, badges, pinned ids or the file-manager setting rebuild
 * both items and layout. Bar height and icon scale only redo the layout. visibleItems and
 * overflowItems split the items at the layout's visibleCount.
 */
#include "TaskbarViewModel.h"

#include "LayoutCalculating.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/DockBadgeService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double iconPadding = 4;
constexpr double overflowButtonWidth = 32;
constexpr double preferredIconSize = 40; // at icon scale 1
constexpr double shrinkLimit = 0.8; // of the preferred size, before icons overflow

// When an id occurs more than once, its first entry wins.
template <typename Entry> QHash<QString, const Entry*> indexByID(const QList<Entry>& entries)
{
    // The hash holds pointers into `entries`, so it is usable only while that list lives
    // unchanged.
    QHash<QString, const Entry*> index;
    for (const Entry& entry : entries)
        if (!index.contains(entry.bundleID))
            index.insert(entry.bundleID, &entry);
    return index;
}

QString firstNonEmpty(std::initializer_list<QString> names)
{
    const auto it = std::find_if(names.begin(), names.end(), [](const QString& name) { return !name.isEmpty(); });
    return it != names.end() ? *it : QString();
}

TaskbarItem makeItem(const QString& bundleID, const InstalledApp* installed, const RunningApp* running,
    const QMap<QString, QString>& badges, bool isPinned)
{
    TaskbarItem item;
    item.bundleID = bundleID;
    // The installed entry's name wins, then the running application's, then the bundle id itself.
    item.name
        = firstNonEmpty({ installed ? installed->name : QString(), running ? running->name : QString(), bundleID });
    // An empty URL leaves item.url unset, which TaskbarIcons reads as having no desktop entry and
    // turns to the window's icon.
    if (installed && !installed->url.isEmpty())
        item.url = installed->url;
    item.isPinned = isPinned;
    item.isRunning = running != nullptr;
    item.isActive = running && running->isActive;
    // A process id of zero or below is left unset rather than stored.
    if (running && running->processIdentifier > 0)
        item.processIdentifier = running->processIdentifier;
    if (const QString badge = badges.value(bundleID); !badge.isEmpty())
        item.badge = badge;
    return item;
}

} // namespace

TaskbarViewModel::TaskbarViewModel(const Services& services, const QString& fileManagerID, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_fileManagerID(fileManagerID)
{
    subscribe();
    rebuildItemsFromServices();
}

void TaskbarViewModel::subscribe()
{
    PreferencesStore& preferences = m_services.preferences;
    connect(
        &m_services.discovery, &AppDiscoveryService::appsChanged, this, &TaskbarViewModel::rebuildItemsFromServices);
    connect(&m_services.runningApps, &RunningAppsService::runningAppsChanged, this,
        &TaskbarViewModel::rebuildItemsFromServices);
    connect(&m_services.badges, &DockBadgeService::badgesChanged, this, &TaskbarViewModel::rebuildItemsFromServices);
    const auto rebuild = [this] { rebuildItemsFromServices(); };
    const auto relayout = [this] { recomputeLayout(); };
    preferences.afterStored(&PreferencesStore::pinnedBundleIDsChanged, this, rebuild);
    preferences.afterStored(&PreferencesStore::showFinderInRunningAppsChanged, this, rebuild);
    preferences.afterStored(&PreferencesStore::barHeightChanged, this, relayout);
    preferences.afterStored(&PreferencesStore::iconScaleChanged, this, relayout);
}

void TaskbarViewModel::setAvailableWidth(double width)
{
    // The view reports its free length after every layout; an unchanged one must not start another.
    const double sane = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    // NaN, infinity and -5 all become 0 before this check, so repeated bad reports also count as
    // unchanged.
    if (sane == m_availableWidth)
        return;
    m_availableWidth = sane;
    // The layout is recalculated before either signal, so a listener to availableWidthChanged
    // already reads the new layout.
    m_layout = calculateLayout();
    emit availableWidthChanged(m_availableWidth);
    emit layoutChanged(m_layout);
}

QList<TaskbarItem> TaskbarViewModel::visibleItems() const
{
    // visibleCount is clamped to 0...size, so a negative or stale count cannot reach past the
    // items; e.g. a count of 7 with 5 items shows all 5 and overflows none.
    return m_items.mid(0, std::clamp<qsizetype>(m_layout.visibleCount, 0, m_items.size()));
}

QList<TaskbarItem> TaskbarViewModel::overflowItems() const
{
    return m_items.mid(std::clamp<qsizetype>(m_layout.visibleCount, 0, m_items.size()));
}

QList<TaskbarItem> TaskbarViewModel::makeItems(const QStringList& pinned, const InstalledLookup& installed,
    const QList<RunningApp>& running, const QMap<QString, QString>& badges, const QSet<QString>& hiddenUnlessPinned)
{
    // The index keeps pointers into `running`, which lives for the whole call.
    const auto runningByID = indexByID(running);
    // Installed entries are looked up once per emitted item. The entry lives in a local optional
    // only while makeItem copies from it.
    const auto item = [&](const QString& bundleID, const RunningApp* app, bool isPinned) {
        const std::optional<InstalledApp> entry = installed(bundleID);
        return makeItem(bundleID, entry ? &*entry : nullptr, app, badges, isPinned);
    };
    QSet<QString> emitted;
    QList<TaskbarItem> items;
    // Pinned ids come first, and empty or repeated ones are skipped. A pinned application that
    // also runs takes its running state here, and `emitted` keeps it from appearing again below.
    for (const QString& bundleID : pinned) {
        if (bundleID.isEmpty() || emitted.contains(bundleID))
            continue;
        emitted.insert(bundleID);
        items.append(item(bundleID, runningByID.value(bundleID), true));
    }
    for (const RunningApp& app : running) {
        // Hidden ids are checked only for running applications, so a pinned file manager is still
        // listed.
        if (hiddenUnlessPinned.contains(app.bundleID) || emitted.contains(app.bundleID))
            continue;
        emitted.insert(app.bundleID);
        items.append(item(app.bundleID, &app, false));
    }
    return items;
}

void TaskbarViewModel::rebuildItemsFromServices()
{
    const PreferencesStore& preferences = m_services.preferences;
    QSet<QString> hidden;
    // An empty fileManagerID hides nothing, even with the setting off.
    if (!preferences.showFinderInRunningApps() && !m_fileManagerID.isEmpty())
        hidden.insert(m_fileManagerID);
    // Entries the Start menu hides still name and launch what is pinned or running of them.
    const AppDiscoveryService& discovery = m_services.discovery;
    QList<TaskbarItem> items = makeItems(
        preferences.pinnedBundleIDs(), [&discovery](const QString& bundleID) { return discovery.app(bundleID); },
        m_services.runningApps.runningApps(), m_services.badges.badges(), hidden);
    // Compared before the move, since m_items is replaced on every rebuild.
    const bool changed = items != m_items;
    m_items = std::move(items);
    // Both are up to date before either is announced, so a reader of one never sees a stale other.
    m_layout = calculateLayout();
    // itemsChanged fires only on a real difference, while layoutChanged fires after every rebuild.
    if (changed)
        emit itemsChanged(m_items);
    emit layoutChanged(m_layout);
}

void TaskbarViewModel::recomputeLayout()
{
    m_layout = calculateLayout();
    emit layoutChanged(m_layout);
}

LayoutOutput TaskbarViewModel::calculateLayout() const
{
    const double barHeight = m_services.preferences.barHeight();
    const double iconScale = m_services.preferences.iconScale();
    // E.g. icon scale 1.5 gives a preferred size of 60 and a smallest size of 48 (0.8 × 60) before
    // icons overflow.
    const double preferred = preferredIconSize * iconScale;
    // The count is capped at INT_MAX because the calculator's input takes an int.
    const int count = int(std::min<qsizetype>(m_items.size(), INT_MAX));
    return m_services.layoutCalculator.calculate(
        { m_availableWidth, barHeight, count, iconPadding, shrinkLimit * preferred, overflowButtonWidth, iconScale });
}
