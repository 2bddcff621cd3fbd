#pragma once

#include <QList>

#include <chrono>

// Tells a flood from ordinary traffic: one starts with more than `startAbove` happenings within
// `span` and lasts until no more than `endAtOrBelow` happen within one, so a flood that slows
// down is still one. Keeps only the last `startAbove + 1` moments, so it costs the same however
// long the flood lasts.
class FloodMeter {
public:
    FloodMeter(int startAbove, int endAtOrBelow, std::chrono::milliseconds span);

    // `count` happenings at `atMs` (a monotonic clock, never going back).
    void note(qint64 atMs, qsizetype count = 1);
    bool isFlooding(qint64 nowMs) const;

private:
    qsizetype countWithinSpan(qint64 nowMs) const;

    qsizetype m_startAbove;
    qsizetype m_endAtOrBelow;
    qint64 m_spanMs;
    // Oldest first; at most `m_startAbove + 1`.
    QList<qint64> m_moments;
    // As of the last note: between notes the count only falls.
    bool m_flooding = false;
};
