/*
 * start launches the clock-event sources, asks the pattern source once and ticks at once. Each
 * tick reads Now, sets a single-shot precise timer to just past the next text change, and emits
 * ticked. Clock events tick immediately while running, which also resets the timer. Patterns
 * arrive once through takeDatePatterns, which emits ticked again.
 */
#include "ClockService.h"

#include "ClockSchedule.h"
#include "core/ports/ClockEvents.h"
#include "core/ports/DatePatternSource.h"

#include <QLocale>

namespace {

// Past the boundary, never just before it: the text read then is already the new one.
constexpr std::chrono::milliseconds pastBoundary { 2 };

} // namespace

ClockService::ClockService(
    ClockFormat format, Now now, QList<ClockEvents*> events, DatePatternSource* patterns, QObject* parent)
    : QObject(parent)
    , m_format(format)
    , m_now(std::move(now))
    , m_patternSource(patterns)
{
    // Without a source the plain patterns are set at once, so datePatterns is not left empty in
    // that case.
    if (!patterns)
        m_datePatterns = DatePatterns {};
    else
        connect(patterns, &DatePatternSource::patternsFound, this, &ClockService::takeDatePatterns);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClockService::tick);
    for (ClockEvents* source : events) {
        // Sources are held as QPointer, so one deleted later is skipped by the null checks in
        // start and stop.
        m_events.append(source);
        connect(source, &ClockEvents::clockChanged, this, [this] {
            if (m_running)
                tick();
        });
    }
}

ClockService::~ClockService()
{
    stop();
}

void ClockService::start()
{
    if (m_running)
        return;
    m_running = true;
    for (ClockEvents* source : std::as_const(m_events))
        if (source)
            source->start();
    requestDatePatterns();
    tick();
}

void ClockService::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    for (ClockEvents* source : std::as_const(m_events))
        if (source)
            source->stop();
}

QDateTime ClockService::now() const
{
    return m_running && m_lastTick.isValid() ? m_lastTick : m_now();
}

std::chrono::milliseconds ClockService::nextTickDelay() const
{
    return m_timer.isActive() ? m_timer.intervalAsDuration() : std::chrono::milliseconds::zero();
}

void ClockService::tick()
{
    m_lastTick = m_now();
    // E.g. at 12:00:59.400 without seconds, the next change is 600 ms away, so the timer is set to
    // 602 ms.
    m_timer.start(ClockSchedule::untilNextChange(m_lastTick, m_format.showSeconds) + pastBoundary);
    emit ticked(m_lastTick);
}

void ClockService::requestDatePatterns()
{
    if (m_patternsAsked || !m_patternSource)
        return;
    m_patternsAsked = true;
    m_patternSource->requestPatterns(QLocale(), DatePatterns::skeletons());
}

void ClockService::takeDatePatterns(const QStringList& found)
{
    if (m_datePatterns)
        return;
    m_datePatterns = DatePatterns::fromFound(found);
    emit ticked(now());
}
