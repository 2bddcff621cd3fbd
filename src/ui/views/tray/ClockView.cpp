/*
 * Shows the tray clock and opens its month calendar. showTime formats the service's current time
 * and, when the service has date patterns, a date, and stores them only when they change; the
 * ticked signal and barChanged both call it, and sizeHint and paintContent read the stored
 * strings. The calendar sits behind a FlyoutBinding whose factory, makeCalendar, builds a fresh
 * calendar at each opening. m_calendar follows it through a QPointer, so it reads as null once
 * that widget is destroyed.
 */
#include "ClockView.h"

#include "MonthlyCalendarView.h"
#include "core/features/tray/clock/CalendarPage.h"
#include "core/features/tray/clock/ClockFormatter.h"
#include "core/features/tray/clock/ClockService.h"
#include "ui/views/flyout/FlyoutBinding.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>

namespace {

constexpr int timePixels = 11;
constexpr int datePixels = 9;
constexpr int horizontalPadding = 8;
constexpr int verticalBarPadding = 2;

} // namespace

ClockView::ClockView(ClockService& clock, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemView(preferences, 1.08, parent)
    , m_clock(clock)
    , m_flyouts(std::move(flyouts))
{
    m_timeFont.setPixelSize(timePixels);
    m_timeFont.setWeight(QFont::Medium);
    m_dateFont.setPixelSize(datePixels);
    // The binding must exist before the clicked connection below, which uses it. takesKey gives
    // the calendar the keyboard; the click handler below toggles it open or closed.
    m_binding = new FlyoutBinding(this, m_flyouts(), FlyoutOptions { .takesKey = true, .dismissOnAnchorClick = false },
        [this] { return makeCalendar(); });
    connect(this, &QAbstractButton::clicked, this, [this] { m_binding->setPresented(!m_binding->isPresented()); });
    connect(&m_clock, &ClockService::ticked, this, &ClockView::showTime);
    // Fills the texts at once so the first size hint and paint are not empty.
    showTime();
}

bool ClockView::isCalendarShown() const
{
    return m_binding->isPresented();
}

MonthlyCalendarView* ClockView::calendar() const
{
    return m_calendar;
}

QJsonObject ClockView::state() const
{
    QJsonObject state { { QStringLiteral("time"), m_time }, { QStringLiteral("date"), m_date },
        { QStringLiteral("calendarShown"), isCalendarShown() } };
    // The title is reported only while a calendar exists.
    if (m_calendar)
        state.insert(QStringLiteral("calendarTitle"), m_calendar->title());
    return state;
}

QSize ClockView::sizeHint() const
{
    const QFontMetrics time(m_timeFont);
    const QFontMetrics date(m_dateFont);
    // The wider of the two lines sets the width, so the clock grows and shrinks with its text.
    const int width = std::max(time.horizontalAdvance(m_time), date.horizontalAdvance(m_date));
    return { width + 2 * sidePadding(), time.height() + date.height() };
}

void ClockView::barChanged()
{
    // Re-reads the environment, since the bar it describes may now be different.
    const FlyoutEnvironment environment = m_flyouts();
    m_binding->setEnvironment(environment);
    // The calendar's buttons take the new corners too.
    if (environment.style.isSquare != m_squareCalendar)
        m_binding->refreshContent();
    // The date text depends on whether the bar is vertical, so it is recomputed.
    showTime();
}

void ClockView::hideEvent(QHideEvent* event)
{
    // Closes the calendar when the clock is hidden, so it never stays open without its anchor.
    m_binding->setPresented(false);
    TrayItemView::hideEvent(event);
}

void ClockView::showTime()
{
    const QDateTime now = m_clock.now();
    const QLocale locale;
    const QTimeZone zone = now.timeZone();
    QString time = ClockFormatter::string(now, m_clock.format(), locale, zone);
    const std::optional<DatePatterns>& patterns = m_clock.datePatterns();
    // With no patterns the date line stays empty.
    QString date = patterns ? ClockFormatter::dateString(now, isVertical(), *patterns, locale, zone) : QString();
    // Ticks that leave both strings as they were cost no layout and no repaint.
    if (time == m_time && date == m_date)
        return;
    m_time = std::move(time);
    m_date = std::move(date);
    setAccessibleName(m_time + u' ' + m_date);
    // The width follows the text, so the layout is told to ask for the size hint again.
    updateGeometry();
    update();
}

void ClockView::paintContent(QPainter& painter)
{
    const QFontMetrics time(m_timeFont);
    const QFontMetrics date(m_dateFont);
    // Centres the two lines as one block: a height of 40 with lines of 14 and 11 gives a top of 7.
    const int top = (height() - time.height() - date.height()) / 2;
    // The padding comes off both sides; it is narrower on a vertical bar.
    const QRect content = rect().adjusted(sidePadding(), 0, -sidePadding(), 0);
    painter.setFont(m_timeFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(content.left(), top, content.width(), time.height()), Qt::AlignCenter, m_time);
    painter.setFont(m_dateFont);
    painter.setPen(secondaryText(palette()));
    painter.drawText(
        QRect(content.left(), top + time.height(), content.width(), date.height()), Qt::AlignCenter, m_date);
}

std::unique_ptr<QWidget> ClockView::makeCalendar()
{
    // Every opening starts on the month of today.
    m_squareCalendar = m_flyouts().style.isSquare;
    auto calendar = std::make_unique<MonthlyCalendarView>(
        CalendarPage(m_clock.now().date(), QLocale(), m_clock.datePatterns().value_or(DatePatterns {})),
        m_squareCalendar);
    // Kept as a weak pointer only: ownership goes to the binding with the returned pointer.
    m_calendar = calendar.get();
    return calendar;
}

int ClockView::sidePadding() const
{
    return isVertical() ? verticalBarPadding : horizontalPadding;
}
