/*
 * Caches a closed or open verdict per window with the time it was made; a verdict older than
 * `lifetime` calls for a new check.
 */
#include "WindowVerdicts.h"

bool WindowVerdicts::needsCheck(WindowId id, qint64 now) const
{
    const auto it = m_verdicts.constFind(id);
    // A window with no verdict always needs a check.
    return it == m_verdicts.cend() || now - it->date >= lifetime;
}

void WindowVerdicts::record(const QSet<WindowId>& closed, const QSet<WindowId>& open, qint64 now)
{
    // Open verdicts are written after closed ones, so an id in both sets ends up open.
    for (WindowId id : closed)
        m_verdicts.insert(id, { true, now });
    for (WindowId id : open)
        m_verdicts.insert(id, { false, now });
}

void WindowVerdicts::forget(const QSet<WindowId>& ids)
{
    for (WindowId id : ids)
        m_verdicts.remove(id);
}

void WindowVerdicts::keepOnly(const QSet<WindowId>& ids)
{
    // Ids outside `ids` lose their verdict whatever its age.
    m_verdicts.removeIf([&ids](const auto& entry) { return !ids.contains(entry.key()); });
}

QSet<WindowId> WindowVerdicts::closed() const
{
    QSet<WindowId> result;
    for (auto it = m_verdicts.cbegin(); it != m_verdicts.cend(); ++it)
        if (it->closed)
            result.insert(it.key());
    return result;
}
