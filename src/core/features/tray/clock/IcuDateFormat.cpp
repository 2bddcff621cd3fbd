#include "IcuDateFormat.h"

#include <QHash>

#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QByteArray icuLocaleName(const QLocale& locale)
{
    // Qt's "C" locale is ICU's POSIX English.
    const QByteArray name
        = locale.language() == QLocale::C ? QByteArrayLiteral("en_US_POSIX") : locale.name().toLatin1();
    return name + "@calendar=gregorian";
}

// Generators are slow to build and patterns never change for a locale: each is asked once.
QString bestPattern(const QString& skeleton, const QByteArray& localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(localeName.constData()), status));
    if (U_FAILURE(status) || !generator)
        return skeleton;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    return U_FAILURE(status) || pattern.isEmpty() ? skeleton : fromIcu(pattern);
}

} // namespace

namespace IcuDateFormat {

QString patternForSkeleton(const QString& skeleton, const QLocale& locale)
{
    static QHash<QString, QString> patterns;
    const QByteArray localeName = icuLocaleName(locale);
    const QString key = QString::fromLatin1(localeName) + u'|' + skeleton;
    const auto known = patterns.constFind(key);
    if (known != patterns.constEnd())
        return *known;
    const QString pattern = bestPattern(skeleton, localeName);
    patterns.insert(key, pattern);
    return pattern;
}

QString format(const QDateTime& moment, const QString& pattern, const QLocale& locale, const QTimeZone& zone)
{
    if (!moment.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), icu::Locale(icuLocaleName(locale).constData()), status);
    if (U_FAILURE(status))
        return {};
    // The offset Qt knows for that moment: ICU's own zone names may not match Qt's, and a pattern
    // without a zone field needs nothing more.
    const int offsetSeconds = zone.isValid() ? zone.offsetFromUtc(moment) : moment.offsetFromUtc();
    formatter.adoptTimeZone(new icu::SimpleTimeZone(offsetSeconds * 1000, icu::UnicodeString(u"Local")));
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

} // namespace IcuDateFormat
