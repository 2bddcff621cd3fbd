#pragma once

#include <QList>

#include <chrono>

// Tells a flood from ordinary traffic: one starts with more than `startAbove` happenings within
// `span` and lasts until no more than `endAtOrBelow` have happened within a span for `calm`, so a
// flood that slows down, or falters for a moment, is still one. Keeps only the last few moments,
// so it costs the same however long the flood lasts.
class FloodMeter {
public:
    FloodMeter(int startAbove, int endAtOrBelow, std::chrono::milliseconds span,
        std::chrono::milliseconds calm = std::chrono::milliseconds(0));

    // `count` happenings at `atMs` (a monotonic clock, never going back).
    void note(qint64 atMs, qsizetype count = 1);
    bool isFlooding(qint64 nowMs) const;

private:
    qsizetype countWithinSpan(qint64 nowMs) const;

    qsizetype m_startAbove;
    qsizetype m_endAtOrBelow;
    qint64 m_spanMs;
    qint64 m_calmMs;
    // Oldest first; at most `max(m_startAbove, m_endAtOrBelow) + 1`.
    QList<qint64> m_moments;
    // As of the last note: between notes the count only falls.
    bool m_flooding = false;
    // Until when more than `m_endAtOrBelow` happened within a span, as of the last note.
    qint64 m_busyUntilMs = 0;
};
