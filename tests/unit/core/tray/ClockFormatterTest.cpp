#include "core/features/tray/clock/ClockFormatter.h"
#include "IcuDatePatterns.h"

#include <gtest/gtest.h>

namespace {

// Tuesday, 5 March 2024, 14:07:09 UTC.
const QDateTime moment = QDateTime::fromSecsSinceEpoch(1709647629, QTimeZone::utc());

// What the bar gets from the date pattern helper, asked in process here.
DatePatterns patternsFor(const QLocale& locale)
{
    const QString name = locale.language() == QLocale::C ? QStringLiteral("C") : locale.name();
    std::vector<std::string> skeletons;
    for (const QString& skeleton : DatePatterns::skeletons())
        skeletons.push_back(skeleton.toStdString());
    QStringList found;
    for (const std::string& pattern : IcuDatePatterns::bestPatterns(name.toStdString(), skeletons))
        found.append(QString::fromStdString(pattern));
    return DatePatterns::fromFound(found);
}

struct TimeCase {
    const char* locale;
    ClockFormat format;
    const char* expected;
};

// The time line is a fixed pattern; the locale still names the weekday, month and day period and
// picks the digits.
const TimeCase timeCases[] = {
    { "en_US", { true, false, false }, "14:07" },
    { "en_US", { true, true, false }, "14:07:09" },
    { "en_US", { false, false, false }, "2:07 PM" },
    { "en_US", { false, true, true }, "Tue, Mar 5  2:07:09 PM" },
    { "de_DE", { true, false, false }, "14:07" },
    { "de_DE", { true, false, true }, "Di., März 5  14:07" },
    { "ar_EG", { true, false, false }, "١٤:٠٧" },
    { "ar_EG", { false, false, false }, "٢:٠٧ م" },
    { "ja_JP", { false, true, false }, "2:07:09 午後" },
    { "C", { true, false, false }, "14:07" },
};

TEST(ClockFormatterTest, TimeLineFollowsTheFormatInEachLocale)
{
    for (const TimeCase& c : timeCases) {
        SCOPED_TRACE(std::string(c.locale) + " " + ClockFormatter::pattern(c.format).toStdString());
        EXPECT_EQ(ClockFormatter::string(moment, c.format, QLocale(c.locale), QTimeZone::utc()),
            QString::fromUtf8(c.expected));
    }
}

struct DateCase {
    const char* locale;
    const char* horizontal;
    const char* vertical;
    const char* monthTitle;
};

// The locale orders the fields itself; on a vertical bar the weekday goes. The title uses the
// month's stand-alone name (Russian "март", not the "марта" of a date).
const DateCase dateCases[] = {
    { "en_US", "Tue, Mar 5", "Mar 5", "March 2024" },
    { "de_DE", "Di., 5. März", "5. März", "März 2024" },
    { "ar_EG", "الثلاثاء، ٥ مارس", "٥ مارس", "مارس ٢٠٢٤" },
    { "ja_JP", "3月5日(火)", "3月5日", "2024年3月" },
    { "ru_RU", "вт, 5 мар.", "5 мар.", "март 2024\u202Fг." },
    // A locale whose default calendar is another still pages the Gregorian months.
    { "th_TH", "อ. 5 มี.ค.", "5 มี.ค.", "มีนาคม 2024" },
};

TEST(ClockFormatterTest, DateLineAndMonthTitleComeFromTheLocalesOwnPatterns)
{
    for (const DateCase& c : dateCases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(c.locale);
        const DatePatterns patterns = patternsFor(locale);
        EXPECT_EQ(ClockFormatter::dateString(moment, false, patterns, locale, QTimeZone::utc()),
            QString::fromUtf8(c.horizontal));
        EXPECT_EQ(ClockFormatter::dateString(moment, true, patterns, locale, QTimeZone::utc()),
            QString::fromUtf8(c.vertical));
        EXPECT_EQ(ClockFormatter::monthTitle(moment.date(), patterns, locale), QString::fromUtf8(c.monthTitle));
    }
}

TEST(ClockFormatterTest, WithoutTheLocalesPatternsThePlainOnesStillReadWell)
{
    const QLocale german("de_DE");
    EXPECT_EQ(ClockFormatter::dateString(moment, false, {}, german, QTimeZone::utc()), "Di. 5 März");
    EXPECT_EQ(ClockFormatter::monthTitle(moment.date(), {}, german), "März 2024");
}

TEST(ClockFormatterTest, BothLinesAreWrittenInTheGivenZone)
{
    const QDateTime evening = QDateTime::fromSecsSinceEpoch(1709665200, QTimeZone::utc()); // 19:00 UTC
    const QTimeZone tokyo("Asia/Tokyo");
    const QLocale english("en_US");
    const DatePatterns patterns = patternsFor(english);
    EXPECT_EQ(ClockFormatter::string(evening, {}, english, tokyo), "04:00");
    EXPECT_EQ(ClockFormatter::dateString(evening, false, patterns, english, tokyo), "Wed, Mar 6");
    // Half an hour off the hour, behind UTC.
    EXPECT_EQ(ClockFormatter::string(evening, {}, english, QTimeZone("America/St_Johns")), "15:30");
}

TEST(DatePatternsTest, UnusableAnswersFallBackOneByOne)
{
    const DatePatterns plain;
    EXPECT_EQ(DatePatterns::fromFound({}), plain);
    const DatePatterns partly = DatePatterns::fromFound({ "EEE d. MMM", "", QString(200, u'd') });
    EXPECT_EQ(partly.weekdayDayMonth, "EEE d. MMM");
    EXPECT_EQ(partly.dayMonth, plain.dayMonth);
    EXPECT_EQ(partly.monthYear, plain.monthYear);
}

} // namespace
