#pragma once

#include "ClockFormat.h"
#include "DatePatterns.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class ClockEvents;
class DatePatternSource;

// The time every clock of the bars shows. Instead of waking every second it wakes when the text
// changes (the next minute), and again at once when the clock may have jumped under it (after
// sleep, a set clock, a new time zone). The locale's date patterns are asked for once, at the first
// start; without a source the plain ones serve.
class ClockService : public QObject {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;

    ClockService(ClockFormat format, Now now, QList<ClockEvents*> events, DatePatternSource* patterns = nullptr,
        QObject* parent = nullptr);
    ~ClockService() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }

    ClockFormat format() const { return m_format; }
    // Nothing until the source has answered.
    const std::optional<DatePatterns>& datePatterns() const { return m_datePatterns; }
    // The moment of the last tick while running; the clock's reading otherwise.
    QDateTime now() const;
    // How long after the last tick the next one was set to come, while running.
    std::chrono::milliseconds nextTickDelay() const;

signals:
    void ticked(const QDateTime& now);

private:
    void tick();
    void requestDatePatterns();
    void takeDatePatterns(const QStringList& found);

    ClockFormat m_format;
    Now m_now;
    QList<QPointer<ClockEvents>> m_events;
    QPointer<DatePatternSource> m_patternSource;
    std::optional<DatePatterns> m_datePatterns;
    bool m_patternsAsked = false;
    QTimer m_timer;
    QDateTime m_lastTick;
    bool m_running = false;
};
