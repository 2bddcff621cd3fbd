/*
 * Builds a month calendar of `dayCount` consecutive days, starting on the nearest `firstDayOfWeek`
 * on or before the month's first day, so the month's own days sit among the neighbours' days;
 * `weekdayOrder` gives the matching column order.
 */
#include "MonthGrid.h"

namespace MonthGrid {

QDate startOfMonth(QDate date)
{
    return date.isValid() ? QDate(date.year(), date.month(), 1) : date;
}

QList<QDate> days(QDate date, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate first = startOfMonth(date);
    if (!first.isValid())
        return {};
    // Days back from the 1st to the first column: a 1st on Wednesday (3) with Monday first (1)
    // gives 2, so the grid opens on the Monday before; a 1st that is itself the first weekday
    // gives 0.
    const int offset = (first.dayOfWeek() - firstDayOfWeek + 7) % 7;
    const QDate gridStart = first.addDays(-offset);
    QList<QDate> grid;
    grid.reserve(dayCount);
    for (int i = 0; i < dayCount; ++i)
        grid.append(gridStart.addDays(i));
    return grid;
}

QList<Qt::DayOfWeek> weekdayOrder(Qt::DayOfWeek firstDayOfWeek)
{
    QList<Qt::DayOfWeek> order;
    for (int i = 0; i < 7; ++i)
        order.append(static_cast<Qt::DayOfWeek>((firstDayOfWeek - 1 + i) % 7 + 1));
    return order;
}

} // namespace MonthGrid
