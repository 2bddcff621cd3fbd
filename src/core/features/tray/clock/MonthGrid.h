#pragma once

#include <QDate>
#include <QList>

// The days a month calendar shows: always six weeks, starting on the locale's first weekday, with the
// neighbouring months' days before and after the month's own.
namespace MonthGrid {

inline constexpr int dayCount = 42;

// The first day of the month `date` lies in; an invalid date stays invalid.
QDate startOfMonth(QDate date);
// The 42 days of the grid of the month `date` lies in; none for an invalid date.
QList<QDate> days(QDate date, Qt::DayOfWeek firstDayOfWeek);
// The seven weekdays in the order the grid's columns show them.
QList<Qt::DayOfWeek> weekdayOrder(Qt::DayOfWeek firstDayOfWeek);

} // namespace MonthGrid
