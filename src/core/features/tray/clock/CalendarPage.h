#pragma once

#include "DatePatterns.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>

// The month a calendar flyout shows, paged month by month and back to today's, in one locale.
class CalendarPage {
public:
    CalendarPage(QDate today, const QLocale& locale, DatePatterns patterns = {});

    QDate today() const { return m_today; }
    // The first day of the month on show.
    QDate displayedMonth() const { return m_displayedMonth; }
    // Pages by `months`; a month the calendar cannot reach leaves the page where it is.
    void changeMonth(int months);
    void showToday();

    QString title() const;
    // The short weekday names, in the order of the grid's columns.
    QStringList weekdaySymbols() const;
    QList<QDate> days() const;
    bool isInDisplayedMonth(QDate date) const;
    bool isToday(QDate date) const { return date == m_today; }
    // The day's number as the locale writes numbers.
    QString dayNumber(QDate date) const;

private:
    QDate m_today;
    QLocale m_locale;
    DatePatterns m_patterns;
    QDate m_displayedMonth;
};
