#include "ClockFormatter.h"

#include "DatePatternWriter.h"

namespace {

// The moment as the clock in `zone` reads it; an invalid zone is the moment's own.
QDateTime inZone(const QDateTime& moment, const QTimeZone& zone)
{
    return zone.isValid() ? moment.toTimeZone(zone) : moment;
}

} // namespace

namespace ClockFormatter {

QString pattern(const ClockFormat& format)
{
    QString pattern;
    if (format.showDate)
        pattern += QStringLiteral("EEE, MMM d  ");
    if (format.use24Hour)
        pattern += format.showSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    else
        pattern += format.showSeconds ? QStringLiteral("h:mm:ss a") : QStringLiteral("h:mm a");
    return pattern;
}

QString string(const QDateTime& moment, const ClockFormat& format, const QLocale& locale, const QTimeZone& zone)
{
    return DatePatternWriter::write(pattern(format), inZone(moment, zone), locale);
}

QString dateString(
    const QDateTime& moment, bool vertical, const DatePatterns& patterns, const QLocale& locale, const QTimeZone& zone)
{
    const QString& pattern = vertical ? patterns.dayMonth : patterns.weekdayDayMonth;
    return DatePatternWriter::write(pattern, inZone(moment, zone), locale);
}

QString monthTitle(QDate month, const DatePatterns& patterns, const QLocale& locale)
{
    // Noon: a valid moment on that day whatever the zone's rules.
    return DatePatternWriter::write(patterns.monthYear, QDateTime(month, QTime(12, 0), QTimeZone::utc()), locale);
}

} // namespace ClockFormatter
