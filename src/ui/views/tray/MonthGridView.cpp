/*
 * Paints a month as a row of weekday names above a grid of day numbers. setPage copies what it
 * needs from a CalendarPage into plain cells and repaints, so painting never goes back to the
 * page. Painting and cellRect both go through columnRect, so where a day is reported and where it
 * is drawn always agree. Column widths are fractional and stretch with the widget, while heights
 * come from the fixed constants.
 */
#include "MonthGridView.h"

#include "core/features/tray/clock/MonthGrid.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>

namespace {

constexpr int columns = 7;
// Integer division: the grid takes the day count to be a whole number of weeks.
constexpr int rows = MonthGrid::dayCount / columns;
constexpr int dayPixels = 12;
constexpr int weekdayPixels = 11;
constexpr int minimumColumnWidth = 10;

} // namespace

MonthGridView::MonthGridView(QWidget* parent)
    : QWidget(parent)
{
    QFont dayFont = font();
    dayFont.setPixelSize(dayPixels);
    setFont(dayFont);
    m_weekdayFont = font();
    m_weekdayFont.setPixelSize(weekdayPixels);
    // Stretches across the flyout but keeps the height from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthGridView::setPage(const CalendarPage& page)
{
    m_weekdays = page.weekdaySymbols();
    m_cells.clear();
    for (QDate day : page.days())
        m_cells.append({ page.dayNumber(day), page.isInDisplayedMonth(day), page.isToday(day) });
    update();
}

QSize MonthGridView::sizeHint() const
{
    // The smallest width is 7 × 10 + 6 × 2 = 82; the height adds the header, its spacing, and the
    // rows with the gaps between them.
    return { columns * minimumColumnWidth + (columns - 1) * columnSpacing,
        headerHeight() + headerSpacing + rows * cellHeight + (rows - 1) * rowSpacing };
}

int MonthGridView::headerHeight() const
{
    return QFontMetrics(m_weekdayFont).height();
}

QRect MonthGridView::columnRect(int column, int top, int height) const
{
    // A width of 296 gives (296 - 12) / 7 ≈ 40.57 per column.
    const double columnWidth = (width() - (columns - 1) * columnSpacing) / double(columns);
    const int left = static_cast<int>(column * (columnWidth + columnSpacing));
    // Edges are truncated from the running fractional position, so rounding spreads over the row
    // instead of piling into the last column: at a width of 296, column 0 spans 0 to 40 and column
    // 1 spans 42 to 83.
    const int right = static_cast<int>((column + 1) * (columnWidth + columnSpacing) - columnSpacing);
    return { left, top, right - left, height };
}

QRect MonthGridView::cellRect(int index) const
{
    // Cells run row by row: index 9 is row 1, column 2.
    const int top = headerHeight() + headerSpacing + (index / columns) * (cellHeight + rowSpacing);
    return columnRect(index % columns, top, cellHeight);
}

void MonthGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    painter.setFont(m_weekdayFont);
    painter.setPen(secondaryText(palette()));
    // Loops over the names given, so a page with fewer than seven names leaves the remaining
    // header columns blank.
    for (int column = 0; column < m_weekdays.size(); ++column)
        painter.drawText(columnRect(column, 0, headerHeight()), Qt::AlignCenter, m_weekdays[column]);

    painter.setFont(font());
    const QColor dimmed = withAlpha(primary, 0.25);
    for (int i = 0; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells[i];
        const QRect area = cellRect(i);
        if (cell.today) {
            // A circle as wide as the cell is tall, at the cell's top and centred on the column,
            // so it fits the row whatever the column width.
            const QRect circle(area.center().x() - cellHeight / 2 + 1, area.top(), cellHeight, cellHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawEllipse(circle);
        }
        // Today's number is white on the accent; days of other months use the primary colour
        // passed through withAlpha with 0.25.
        painter.setPen(cell.today ? QColor(Qt::white) : cell.inMonth ? primary : dimmed);
        painter.drawText(area, Qt::AlignCenter, cell.text);
    }
}
