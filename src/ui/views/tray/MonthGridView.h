#pragma once

#include "core/features/tray/clock/CalendarPage.h"

#include <QWidget>

// The calendar's weekday names over its six weeks: one number per day in seven columns, today on an
// accent-coloured circle, the neighbouring months' days dimmed. Colours are taken when painting, so
// they follow the flyout's light or dark panel.
class MonthGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int cellHeight = 26;
    static constexpr int rowSpacing = 4;
    static constexpr int columnSpacing = 2;
    // Between the weekday names and the first week.
    static constexpr int headerSpacing = 8;

    explicit MonthGridView(QWidget* parent = nullptr);

    void setPage(const CalendarPage& page);
    QSize sizeHint() const override;
    QStringList weekdaySymbols() const { return m_weekdays; }
    // Where the grid draws a day, for tests.
    QRect cellRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const;
    QRect columnRect(int column, int top, int height) const;

    struct Cell {
        QString text;
        bool inMonth = false;
        bool today = false;
    };

    QStringList m_weekdays;
    QList<Cell> m_cells;
    QFont m_weekdayFont;
};
