/*
 * Gives each activation a rising count and keeps two views of it in step: a hash from window to
 * its latest count for sorting and lookup, and an ordered map from count to window for walking the
 * newest first.
 */
#include "ActivationHistory.h"

#include <algorithm>

void ActivationHistory::noteActive(WindowId id)
{
    if (!id)
        return;
    // The old count goes first, so the ordered map never holds a second, stale entry for the same
    // window.
    forget(id);
    m_lastActive.insert(id, ++m_activations);
    m_byActivation.emplace(m_activations, id);
}

void ActivationHistory::forget(WindowId id)
{
    if (const auto it = m_lastActive.constFind(id); it != m_lastActive.cend()) {
        m_byActivation.erase(*it);
        m_lastActive.erase(it);
    }
}

QList<WindowId> ActivationHistory::byRecency(const QList<WindowId>& windows) const
{
    QList<WindowId> ordered = windows;
    std::stable_sort(ordered.begin(), ordered.end(),
        [this](WindowId a, WindowId b) { return m_lastActive.value(a) < m_lastActive.value(b); });
    return ordered;
}

WindowId ActivationHistory::mostRecent(const QList<WindowId>& windows) const
{
    WindowId latest;
    quint64 latestActivation = 0;
    for (WindowId id : windows) {
        const quint64 activation = m_lastActive.value(id);
        // Windows never seen active read 0, and the `>=` lets a later window in the list win a
        // tie, which matches the last element of the stable sort.
        if (!latest || activation >= latestActivation) {
            latest = id;
            latestActivation = activation;
        }
    }
    return latest;
}

void ActivationHistory::visitMostRecentFirst(const std::function<bool(WindowId)>& visit) const
{
    for (auto it = m_byActivation.crbegin(); it != m_byActivation.crend(); ++it)
        if (!visit(it->second))
            return;
}
