/*
 * Pins the six-week month grid and the calendar page built on it. Each grid starts at the chosen
 * first weekday on or before the first of the month and runs 42 days, whatever day of the month
 * was passed in. The page is built from a date it treats as today and a locale, which supplies the
 * first weekday, the weekday names, the title and the digits. changeMonth and showToday then move
 * the displayed month.
 */
#include "core/features/tray/clock/MonthGrid.h"
#include "core/features/tray/clock/CalendarPage.h"

#include <gtest/gtest.h>

namespace {

struct GridCase {
    const char* name;
    QDate month;
    Qt::DayOfWeek firstDay;
    QDate firstCell;
};

// Worked case: September 1, 2024 is a Sunday. With Monday first the grid backs up six days to
// August 26, with Saturday first one day to August 31, and with Sunday first it starts on the
// first itself.
const GridCase gridCases[] = {
    // September 2024 starts on a Sunday.
    { "Monday first, month starting on Sunday", { 2024, 9, 17 }, Qt::Monday, { 2024, 8, 26 } },
    { "Sunday first, month starting on Sunday", { 2024, 9, 1 }, Qt::Sunday, { 2024, 9, 1 } },
    { "Saturday first", { 2024, 9, 30 }, Qt::Saturday, { 2024, 8, 31 } },
    // February 2026 starts on a Sunday and has 28 days: four weeks of it, two of March.
    { "February filling four rows", { 2026, 2, 10 }, Qt::Sunday, { 2026, 2, 1 } },
    { "January reaching into last year", { 2025, 1, 1 }, Qt::Monday, { 2024, 12, 30 } },
};

TEST(MonthGridTest, SixWeeksFromTheFirstWeekdayOnOrBeforeTheFirst)
{
    for (const GridCase& c : gridCases) {
        SCOPED_TRACE(c.name);
        const QList<QDate> days = MonthGrid::days(c.month, c.firstDay);
        ASSERT_EQ(days.size(), MonthGrid::dayCount);
        EXPECT_EQ(days.first(), c.firstCell);
        EXPECT_EQ(days.first().dayOfWeek(), c.firstDay);
        EXPECT_EQ(days.last(), c.firstCell.addDays(41));
    }
    const QList<QDate> february = MonthGrid::days({ 2026, 2, 10 }, Qt::Sunday);
    // Four rows of February fill 28 cells, leaving the other 14 for March 1 to 14.
    EXPECT_EQ(std::count_if(february.cbegin(), february.cend(), [](QDate d) { return d.month() == 3; }), 14);
}

TEST(MonthGridTest, AnInvalidDateHasNoGrid)
{
    EXPECT_TRUE(MonthGrid::days(QDate(), Qt::Monday).isEmpty());
}

struct WeekdayCase {
    const char* locale;
    Qt::DayOfWeek firstDay;
    const char* header;
};

// Each locale's first day of the week leads the header, with the locale's short names.
const WeekdayCase weekdayCases[] = {
    { "en_US", Qt::Sunday, "Sun Mon Tue Wed Thu Fri Sat" },
    { "de_DE", Qt::Monday, "Mo Di Mi Do Fr Sa So" },
    { "ar_EG", Qt::Saturday, "السبت الأحد الاثنين الثلاثاء الأربعاء الخميس الجمعة" },
    { "ja_JP", Qt::Sunday, "日 月 火 水 木 金 土" },
};

TEST(MonthGridTest, WeekdayHeaderStartsOnTheLocalesFirstDay)
{
    for (const WeekdayCase& c : weekdayCases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(c.locale);
        // The locale's own first day is checked first, so a change in the locale data shows up
        // apart from a fault in the page's header.
        EXPECT_EQ(locale.firstDayOfWeek(), c.firstDay);
        const CalendarPage page({ 2024, 3, 5 }, locale);
        EXPECT_EQ(page.weekdaySymbols().join(' '), QString::fromUtf8(c.header));
        EXPECT_EQ(page.days().first().dayOfWeek(), c.firstDay);
    }
    EXPECT_EQ(MonthGrid::weekdayOrder(Qt::Saturday).first(), Qt::Saturday);
    EXPECT_EQ(MonthGrid::weekdayOrder(Qt::Saturday).last(), Qt::Friday);
}

TEST(CalendarPageTest, PagesAcrossYearsAndReturnsToToday)
{
    CalendarPage page({ 2025, 1, 15 }, QLocale("en_US"));
    EXPECT_EQ(page.displayedMonth(), QDate(2025, 1, 1));
    EXPECT_EQ(page.title(), "January 2025");
    page.changeMonth(-1);
    EXPECT_EQ(page.displayedMonth(), QDate(2024, 12, 1));
    EXPECT_EQ(page.title(), "December 2024");
    EXPECT_TRUE(page.isInDisplayedMonth({ 2024, 12, 31 }));
    EXPECT_FALSE(page.isInDisplayedMonth({ 2025, 1, 1 }));
    // Fourteen months on from December 2024 lands in February 2026, crossing a year boundary.
    page.changeMonth(14);
    EXPECT_EQ(page.displayedMonth(), QDate(2026, 2, 1));
    // Today is the date the page was built with, so this returns to January 2025.
    page.showToday();
    EXPECT_EQ(page.displayedMonth(), QDate(2025, 1, 1));
    EXPECT_TRUE(page.isToday({ 2025, 1, 15 }));
}

TEST(CalendarPageTest, DayNumbersUseTheLocalesDigits)
{
    EXPECT_EQ(CalendarPage({ 2024, 3, 5 }, QLocale("en_US")).dayNumber({ 2024, 3, 25 }), "25");
    EXPECT_EQ(CalendarPage({ 2024, 3, 5 }, QLocale("ar_EG")).dayNumber({ 2024, 3, 25 }), QString::fromUtf8("٢٥"));
}

} // namespace
