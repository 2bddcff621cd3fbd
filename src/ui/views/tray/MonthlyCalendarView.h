#pragma once

#include "core/features/tray/clock/CalendarPage.h"

#include <QWidget>

class CalendarPagerButton;
class MonthGridView;
class PlainTextLabel;
class QAbstractButton;

// The clock's flyout: one month as six weeks, paged month by month and back to today's month, the
// weekday names in the order of the locale's week.
class MonthlyCalendarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 240;

    MonthlyCalendarView(CalendarPage page, bool squareHighlights, QWidget* parent = nullptr);

    const CalendarPage& page() const { return m_page; }
    QString title() const;
    QAbstractButton* previousButton() const;
    QAbstractButton* todayButton() const;
    QAbstractButton* nextButton() const;
    MonthGridView* grid() const { return m_grid; }

private:
    QWidget* makeHeader(bool squareHighlights);
    void showPage();

    CalendarPage m_page;
    PlainTextLabel* m_title = nullptr;
    CalendarPagerButton* m_previous = nullptr;
    CalendarPagerButton* m_today = nullptr;
    CalendarPagerButton* m_next = nullptr;
    MonthGridView* m_grid = nullptr;
};
