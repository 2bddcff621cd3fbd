#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Writes a moment with a Unicode (CLDR) date pattern such as "EEE, MMM d", in a locale's own words
// and digits, from Qt's copy of the same CLDR data ICU uses. Keeps ICU's formatters, and the
// megabytes of data they page in, out of the bar; ICU still chooses the patterns (DatePatterns).
namespace DatePatternWriter {

// `local` is written as it stands, in whatever zone it is in. Fields for eras and time zones,
// which no clock pattern uses, are left out.
QString write(const QString& pattern, const QDateTime& local, const QLocale& locale);

} // namespace DatePatternWriter
