#pragma once

#include <QList>

#include <chrono>

// Tells a flood from ordinary traffic: more than `limit` happenings within `span`. Keeps only the
// last `limit + 1` moments, so it costs the same however long the flood lasts.
class FloodMeter {
public:
    FloodMeter(int limit, std::chrono::milliseconds span);

    // `count` happenings at `atMs` (a monotonic clock, never going back).
    void note(qint64 atMs, qsizetype count = 1);
    bool isFlooding(qint64 nowMs) const;

private:
    qsizetype m_limit;
    qint64 m_spanMs;
    // Oldest first; at most `m_limit + 1`.
    QList<qint64> m_moments;
};
