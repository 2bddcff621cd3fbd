#pragma once

#include "ClockFormat.h"
#include "DatePatterns.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// The clock's texts in the user's locale: the time line, the short date below it and the calendar's
// month title.
namespace ClockFormatter {

// The fixed pattern of the time line ("HH:mm", "EEE, MMM d  h:mm:ss a" ...).
QString pattern(const ClockFormat& format);
QString string(const QDateTime& moment, const ClockFormat& format, const QLocale& locale, const QTimeZone& zone);
// Weekday, day and month as the locale orders them; a vertical bar has no room for the weekday.
QString dateString(
    const QDateTime& moment, bool vertical, const DatePatterns& patterns, const QLocale& locale, const QTimeZone& zone);
// The month's stand-alone name and the year ("March 2024", "2024年3月").
QString monthTitle(QDate month, const DatePatterns& patterns, const QLocale& locale);

} // namespace ClockFormatter
