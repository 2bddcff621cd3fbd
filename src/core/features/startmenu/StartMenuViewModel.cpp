/*
 * Builds a search index from the discovery service's applications and rebuilds it when they
 * change. Each query change or rebuild goes through recompute, which filters the index, publishes
 * results only when they differ, and then pulls the highlight back into range. Selection moves and
 * openings read the current results, and the Opener callback does the actual launching.
 */
#include "StartMenuViewModel.h"

#include "core/services/AppDiscoveryService.h"

#include <algorithm>

StartMenuViewModel::StartMenuViewModel(AppDiscoveryService& discovery, Opener open, QObject* parent)
    : QObject(parent)
    , m_open(std::move(open))
    , m_index(discovery.apps())
{
    connect(&discovery, &AppDiscoveryService::appsChanged, this, [this](const QList<InstalledApp>& apps) {
        m_index = AppSearchIndex(apps);
        emit appsChanged();
        recompute();
    });
    recompute();
}

void StartMenuViewModel::setQuery(const QString& query)
{
    m_query = query;
    emit queryChanged(m_query);
    recompute();
}

void StartMenuViewModel::prepareForDisplay()
{
    setQuery(QString());
    setSelectionIndex(0);
    recompute();
}

void StartMenuViewModel::moveSelection(int step)
{
    const qint64 moved = qint64(m_selectionIndex) + step;
    // The sum is widened to 64 bits so a huge step cannot overflow. It is clamped to -1...size,
    // and clampedSelection then turns -1 into 0 and size into size - 1; e.g. index 2 of 3 results
    // plus 5 gives 7, clamped to 3, then 2.
    setSelectionIndex(clampedSelection(int(std::clamp<qint64>(moved, -1, m_results.size())), int(m_results.size())));
}

void StartMenuViewModel::openSelected()
{
    if (m_selectionIndex >= 0 && m_selectionIndex < m_results.size())
        open(m_results[m_selectionIndex]);
}

void StartMenuViewModel::open(const InstalledApp& app)
{
    if (m_open)
        m_open(app);
}

QList<InstalledApp> StartMenuViewModel::filtered(const QList<InstalledApp>& apps, const QString& query)
{
    return AppSearchIndex(apps).filtered(query);
}

std::optional<int> StartMenuViewModel::matchRank(const QString& name, const QString& query)
{
    return AppSearchIndex::matchRank(name, query);
}

int StartMenuViewModel::clampedSelection(int index, int count)
{
    // Zero results and any index below 1 both give row 0, so the highlight never goes negative,
    // even with no rows.
    if (count <= 0 || index < 1)
        return 0;
    return std::min(index, count - 1);
}

// The results are published only when they differ: an empty query gives the shared list itself,
// so reopening the menu costs no rebuild of the list.
void StartMenuViewModel::recompute()
{
    QList<InstalledApp> results = m_index.filtered(m_query);
    if (results != m_results) {
        m_results = std::move(results);
        emit resultsChanged();
    }
    setSelectionIndex(clampedSelection(m_selectionIndex, int(m_results.size())));
}

void StartMenuViewModel::setSelectionIndex(int index)
{
    if (index == m_selectionIndex)
        return;
    m_selectionIndex = index;
    emit selectionIndexChanged(index);
}
