/*
 * Builds the content of the calendar flyout: a header with the month title and three pager
 * buttons, above a MonthGridView. The view owns its CalendarPage; each button changes the page and
 * then calls showPage, which pushes the page's title and days to the label and the grid. The
 * square-highlights flag is only passed on to the buttons' hover highlights.
 */
#include "MonthlyCalendarView.h"

#include "CalendarPagerButton.h"
#include "MonthGridView.h"
#include "ui/views/common/PlainTextLabel.h"

#include <QBoxLayout>

namespace {

constexpr int padding = 12;
constexpr int spacing = 8;
constexpr int titlePixels = 13;
constexpr int chevronSize = 12;
constexpr int todayDotSize = 6;
constexpr int todayFrameSize = 14;

} // namespace

MonthlyCalendarView::MonthlyCalendarView(CalendarPage page, bool squareHighlights, QWidget* parent)
    : QWidget(parent)
    , m_page(std::move(page))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->addWidget(makeHeader(squareHighlights));
    // Created without a parent; addWidget reparents it to this view.
    m_grid = new MonthGridView;
    layout->addWidget(m_grid);
    setFixedWidth(width);
    // Called last, because it writes to both m_title from makeHeader and m_grid.
    showPage();
}

QString MonthlyCalendarView::title() const
{
    return m_title->text();
}

QAbstractButton* MonthlyCalendarView::previousButton() const
{
    return m_previous;
}

QAbstractButton* MonthlyCalendarView::todayButton() const
{
    return m_today;
}

QAbstractButton* MonthlyCalendarView::nextButton() const
{
    return m_next;
}

QWidget* MonthlyCalendarView::makeHeader(bool squareHighlights)
{
    // Without a parent until the constructor adds it to the layout.
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_title = new PlainTextLabel;
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(titlePixels);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    row->addWidget(m_title);
    // The stretch keeps the title on the left and pushes the buttons to the right edge.
    row->addStretch(1);
    m_previous = new CalendarPagerButton(QStringLiteral("chevron.left"), chevronSize, chevronSize, squareHighlights);
    // The today button draws a small dot in a larger frame, so its size is close to the chevrons'.
    m_today = new CalendarPagerButton(QStringLiteral("circle.fill"), todayDotSize, todayFrameSize, squareHighlights);
    m_next = new CalendarPagerButton(QStringLiteral("chevron.right"), chevronSize, chevronSize, squareHighlights);
    m_previous->setToolTip(QStringLiteral("Previous month"));
    m_today->setToolTip(QStringLiteral("Today"));
    m_next->setToolTip(QStringLiteral("Next month"));
    for (CalendarPagerButton* button : { m_previous, m_today, m_next })
        row->addWidget(button);
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        // Each handler changes the page first and then redraws from it, so the title and the grid
        // always show the same month.
        m_page.changeMonth(-1);
        showPage();
    });
    connect(m_today, &QAbstractButton::clicked, this, [this] {
        m_page.showToday();
        showPage();
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        m_page.changeMonth(1);
        showPage();
    });
    return header;
}

void MonthlyCalendarView::showPage()
{
    m_title->setText(m_page.title());
    m_grid->setPage(m_page);
}
