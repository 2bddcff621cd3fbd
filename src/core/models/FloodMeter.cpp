#include "FloodMeter.h"

#include <algorithm>

FloodMeter::FloodMeter(int startAbove, int endAtOrBelow, std::chrono::milliseconds span, std::chrono::milliseconds calm)
    : m_startAbove(std::max(0, startAbove))
    , m_endAtOrBelow(std::clamp(endAtOrBelow, 0, std::max(0, startAbove)))
    , m_spanMs(span.count())
    , m_calmMs(std::max<qint64>(0, calm.count()))
{
}

void FloodMeter::note(qint64 atMs, qsizetype count)
{
    // A flood that ended before this note is not carried on by it.
    m_flooding = isFlooding(atMs);
    const qsizetype kept = std::max(m_startAbove, m_endAtOrBelow) + 1;
    for (qsizetype i = 0; i < std::min(count, kept); ++i)
        m_moments.append(atMs);
    if (m_moments.size() > kept)
        m_moments.remove(0, m_moments.size() - kept);
    // The count stays above the end rate until the oldest of the moments that put it there leaves the span.
    if (countWithinSpan(atMs) > m_endAtOrBelow)
        m_busyUntilMs = m_moments[m_moments.size() - 1 - m_endAtOrBelow] + m_spanMs;
    m_flooding = isFlooding(atMs);
}

bool FloodMeter::isFlooding(qint64 nowMs) const
{
    if (m_flooding)
        return nowMs < m_busyUntilMs + m_calmMs;
    return countWithinSpan(nowMs) > m_startAbove;
}

qsizetype FloodMeter::countWithinSpan(qint64 nowMs) const
{
    const auto recent
        = std::find_if(m_moments.cbegin(), m_moments.cend(), [&](qint64 moment) { return nowMs - moment < m_spanMs; });
    return m_moments.cend() - recent;
}
