#include "FloodMeter.h"

#include <algorithm>

FloodMeter::FloodMeter(int limit, std::chrono::milliseconds span)
    : m_limit(std::max(0, limit))
    , m_spanMs(span.count())
{
}

void FloodMeter::note(qint64 atMs, qsizetype count)
{
    const qsizetype kept = m_limit + 1;
    for (qsizetype i = 0; i < std::min(count, kept); ++i)
        m_moments.append(atMs);
    if (m_moments.size() > kept)
        m_moments.remove(0, m_moments.size() - kept);
}

bool FloodMeter::isFlooding(qint64 nowMs) const
{
    return m_moments.size() > m_limit && nowMs - m_moments.first() < m_spanMs;
}
