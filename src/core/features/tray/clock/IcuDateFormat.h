#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Dates written the way a locale writes them, by ICU: a locale's own pattern for a skeleton such as
// "EEEdMMM", and a Unicode date pattern applied to a moment. Always in the Gregorian calendar, the
// one the month grid pages through. Main thread only.
namespace IcuDateFormat {

// The locale's pattern for `skeleton`; the skeleton itself when ICU has none.
QString patternForSkeleton(const QString& skeleton, const QLocale& locale);
// `moment` as seen in `zone`, written with `pattern`; empty when ICU refuses the pattern.
QString format(const QDateTime& moment, const QString& pattern, const QLocale& locale, const QTimeZone& zone);

} // namespace IcuDateFormat
