#include "ClockFormatter.h"

#include "IcuDateFormat.h"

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
    return IcuDateFormat::format(moment, pattern(format), locale, zone);
}

QString dateString(const QDateTime& moment, bool vertical, const QLocale& locale, const QTimeZone& zone)
{
    const QString skeleton = vertical ? QStringLiteral("dMMM") : QStringLiteral("EEEdMMM");
    return IcuDateFormat::format(moment, IcuDateFormat::patternForSkeleton(skeleton, locale), locale, zone);
}

QString monthTitle(QDate month, const QLocale& locale)
{
    // Noon in UTC: the same day whatever the reader's zone.
    const QDateTime noon(month, QTime(12, 0), QTimeZone::utc());
    return IcuDateFormat::format(
        noon, IcuDateFormat::patternForSkeleton(QStringLiteral("LLLLyyyy"), locale), locale, QTimeZone::utc());
}

} // namespace ClockFormatter
