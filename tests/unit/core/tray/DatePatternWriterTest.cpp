/*
 * Holds DatePatternWriter::write, which writes a QDateTime by an ICU-style pattern with Qt's
 * locale data, to ICU's SimpleDateFormat. It does so across many locales, their best patterns for
 * the clock's skeletons plus a few more, fixed clock patterns and three moments. Further cases
 * check quoting, skipped fields, an empty pattern and an invalid moment.
 */
#include "core/features/tray/clock/DatePatternWriter.h"
#include "IcuDatePatterns.h"
#include "core/features/tray/clock/DatePatterns.h"

#include <QTimeZone>

#include <unicode/smpdtfmt.h>

#include <gtest/gtest.h>

namespace {

// ICU's own writing of `pattern`, to hold Qt's locale data to.
QString icuWrite(const QString& pattern, const QDateTime& utc, const char* locale)
{
    // The locale keyword forces the Gregorian calendar, and the zone is GMT, so ICU writes the
    // same UTC fields that write is given. Both string types hold UTF-16, so the code units are
    // passed across as they are.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(
        icu::UnicodeString(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size())),
        icu::Locale((std::string(locale) + "@calendar=gregorian").c_str()), status);
    EXPECT_TRUE(U_SUCCESS(status)) << locale << " " << pattern.toStdString();
    // adoptTimeZone takes ownership, so it gets a clone of the shared GMT zone.
    format.adoptTimeZone(icu::TimeZone::getGMT()->clone());
    icu::UnicodeString text;
    format.format(static_cast<UDate>(utc.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QStringList localePatterns(const char* locale)
{
    std::vector<std::string> skeletons;
    // Four more skeletons widen the cover: 24- and 12-hour times and long dates.
    for (const QString& skeleton : DatePatterns::skeletons() + QStringList { "Hm", "hms", "yMMMMd", "MMMMEEEEd" })
        skeletons.push_back(skeleton.toStdString());
    QStringList patterns;
    for (const std::string& pattern : IcuDatePatterns::bestPatterns(locale, skeletons))
        patterns.append(QString::fromStdString(pattern));
    return patterns;
}

// Every locale's own patterns, and the clock's fixed ones, written by Qt as ICU writes them: the
// same CLDR names, digits and day periods. Not Dutch and Bengali: Qt and ICU here carry CLDR
// releases that abbreviate their months differently ("mrt." and "mrt").
TEST(DatePatternWriterTest, WritesWhatIcuWritesAcrossLocales)
{
    const char* locales[] = { "en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "sv_SE", "fi_FI", "pl_PL",
        "cs_CZ", "hu_HU", "el_GR", "tr_TR", "ru_RU", "uk_UA", "he_IL", "ar_EG", "ar_SA", "fa_IR", "hi_IN", "th_TH",
        "vi_VN", "id_ID", "zh_CN", "zh_TW", "ja_JP", "ko_KR" };
    // K counts hours 0 to 11 and k counts 1 to 24, beside h and H.
    const QStringList fixed { "HH:mm", "HH:mm:ss", "h:mm a", "EEE, MMM d  h:mm:ss a", "dd.MM.yy", "K:mm, k:mm" };
    // A single-digit morning and a late evening, on either side of noon.
    const QDateTime moments[] = { QDateTime({ 2024, 3, 5 }, { 9, 4, 7 }, QTimeZone::utc()),
        QDateTime({ 2023, 12, 31 }, { 23, 59, 59 }, QTimeZone::utc()),
        QDateTime({ 2025, 7, 20 }, { 0, 30 }, QTimeZone::utc()) };
    // The third moment, half past midnight, is where the hour fields differ most: h gives 12, K
    // gives 0, k gives 24.
    for (const char* locale : locales) {
        for (const QString& pattern : localePatterns(locale) + fixed) {
            for (const QDateTime& moment : moments) {
                SCOPED_TRACE(std::string(locale) + " '" + pattern.toStdString() + "' "
                    + moment.toString(Qt::ISODate).toStdString());
                // Comparing std::string gives readable text when a row fails.
                EXPECT_EQ(DatePatternWriter::write(pattern, moment, QLocale(locale)).toStdString(),
                    icuWrite(pattern, moment, locale).toStdString());
            }
        }
    }
}

struct Case {
    const char* name;
    const char* pattern;
    const char* expected;
};

TEST(DatePatternWriterTest, QuotesAndUnknownFields)
{
    // "G y z" gives " 2024 ": the era and zone fields write nothing, and the spaces around them
    // stay.
    const Case cases[] = {
        { "quoted letters stay text", "d 'de' MMMM", "5 de March" },
        { "a doubled quote is a quote", "h 'o''clock' ''", "9 o'clock '" },
        { "an unclosed quote runs to the end", "d 'of", "5 of" },
        { "era and zone fields are left out", "G y z", " 2024 " },
        { "empty pattern", "", "" },
    };
    const QDateTime moment({ 2024, 3, 5 }, { 9, 4, 7 }, QTimeZone::utc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DatePatternWriter::write(QString::fromUtf8(c.pattern), moment, QLocale("en_US")),
            QString::fromUtf8(c.expected));
    }
    // An invalid moment writes nothing.
    EXPECT_EQ(DatePatternWriter::write("HH:mm", QDateTime(), QLocale("en_US")), "");
}

} // namespace
