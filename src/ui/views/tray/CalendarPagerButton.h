#pragma once

#include <QAbstractButton>

class HoverHighlight;

// A small symbol button of the calendar's header (previous month, today, next month), with the
// flyouts' hover highlight.
class CalendarPagerButton : public QAbstractButton {
    Q_OBJECT
public:
    CalendarPagerButton(const QString& symbol, int symbolSize, int frameSize, bool square, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    int m_frameSize;
};
