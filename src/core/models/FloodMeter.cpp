#include "FloodMeter.h"

#include <algorithm>

FloodMeter::FloodMeter(int startAbove, int endAtOrBelow, std::chrono::milliseconds span)
    : m_startAbove(std::max(0, startAbove))
    , m_endAtOrBelow(std::clamp(endAtOrBelow, 0, startAbove))
    , m_spanMs(span.count())
{
}

void FloodMeter::note(qint64 atMs, qsizetype count)
{
    // A flood that ended before this note is not carried on by it.
    m_flooding = isFlooding(atMs);
    const qsizetype kept = m_startAbove + 1;
    for (qsizetype i = 0; i < std::min(count, kept); ++i)
        m_moments.append(atMs);
    if (m_moments.size() > kept)
        m_moments.remove(0, m_moments.size() - kept);
    m_flooding = isFlooding(atMs);
}

bool FloodMeter::isFlooding(qint64 nowMs) const
{
    return countWithinSpan(nowMs) > (m_flooding ? m_endAtOrBelow : m_startAbove);
}

qsizetype FloodMeter::countWithinSpan(qint64 nowMs) const
{
    const auto recent
        = std::find_if(m_moments.cbegin(), m_moments.cend(), [&](qint64 moment) { return nowMs - moment < m_spanMs; });
    return m_moments.cend() - recent;
}
