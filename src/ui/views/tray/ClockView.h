#pragma once

#include "TrayItemView.h"

#include <QPointer>

class ClockService;
class FlyoutBinding;
class MonthlyCalendarView;

// The tray's clock: the time over a short date, both in the user's locale, changing when the
// clock service ticks. A click opens the month calendar; it takes the keyboard, so Escape closes it.
class ClockView : public TrayItemView {
    Q_OBJECT
public:
    ClockView(ClockService& clock, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent = nullptr);

    QString timeText() const { return m_time; }
    QString dateText() const { return m_date; }
    bool isCalendarShown() const;
    // The open calendar; none while closed.
    MonthlyCalendarView* calendar() const;

    QJsonObject state() const override;
    QSize sizeHint() const override;

protected:
    void barChanged() override;
    void paintContent(QPainter& painter) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTime();
    std::unique_ptr<QWidget> makeCalendar();
    int sidePadding() const;

    ClockService& m_clock;
    FlyoutSource m_flyouts;
    FlyoutBinding* m_binding;
    QPointer<MonthlyCalendarView> m_calendar;
    QFont m_timeFont;
    QFont m_dateFont;
    QString m_time;
    QString m_date;
    bool m_squareCalendar = false;
};
