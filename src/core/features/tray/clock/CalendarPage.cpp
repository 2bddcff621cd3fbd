/*
 * Keeps today's date and the first day of the displayed month. Paging and showToday only move that
 * month, and the title, weekday header and day grid are derived from it and the locale on each
 * call.
 */
#include "CalendarPage.h"

#include "ClockFormatter.h"
#include "MonthGrid.h"

CalendarPage::CalendarPage(QDate today, const QLocale& locale, DatePatterns patterns)
    : m_today(today)
    , m_locale(locale)
    , m_patterns(std::move(patterns))
    , m_displayedMonth(MonthGrid::startOfMonth(today))
{
}

void CalendarPage::changeMonth(int months)
{
    const QDate paged = m_displayedMonth.addMonths(months);
    // addMonths gives an invalid date beyond the calendar's range, so the page stays where it was
    // instead of turning invalid.
    if (paged.isValid())
        m_displayedMonth = paged;
}

void CalendarPage::showToday()
{
    m_displayedMonth = MonthGrid::startOfMonth(m_today);
}

QString CalendarPage::title() const
{
    return ClockFormatter::monthTitle(m_displayedMonth, m_patterns, m_locale);
}

QStringList CalendarPage::weekdaySymbols() const
{
    QStringList symbols;
    for (Qt::DayOfWeek day : MonthGrid::weekdayOrder(m_locale.firstDayOfWeek()))
        symbols.append(m_locale.standaloneDayName(day, QLocale::ShortFormat));
    return symbols;
}

QList<QDate> CalendarPage::days() const
{
    return MonthGrid::days(m_displayedMonth, m_locale.firstDayOfWeek());
}

bool CalendarPage::isInDisplayedMonth(QDate date) const
{
    return date.year() == m_displayedMonth.year() && date.month() == m_displayedMonth.month();
}

QString CalendarPage::dayNumber(QDate date) const
{
    return m_locale.toString(date.day());
}
