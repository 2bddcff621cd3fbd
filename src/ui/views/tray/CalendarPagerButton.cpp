/*
 * Paints one header button of the calendar as a symbol centred in a padded square. The hover
 * highlight is a child object set up in the constructor, square or rounded as asked.
 */
#include "CalendarPagerButton.h"

#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/SymbolIcons.h"

#include <QPainter>

namespace {

constexpr int padding = 4;

} // namespace

CalendarPagerButton::CalendarPagerButton(
    const QString& symbol, int symbolSize, int frameSize, bool square, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_frameSize(frameSize)
{
    // Clicking it does not take keyboard focus away from the flyout.
    setFocusPolicy(Qt::NoFocus);
    (new HoverHighlight(this))->setSquare(square);
}

QSize CalendarPagerButton::sizeHint() const
{
    // A frame of 12 gives a 20 × 20 hint.
    return { m_frameSize + 2 * padding, m_frameSize + 2 * padding };
}

void CalendarPagerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The symbol is centred on the button, shifted one pixel right and down.
    const QRect symbol(rect().center().x() - m_symbolSize / 2 + 1, rect().center().y() - m_symbolSize / 2 + 1,
        m_symbolSize, m_symbolSize);
    painter.drawPixmap(symbol,
        SymbolIcons::pixmap(m_symbol, symbol.size(), palette().color(QPalette::WindowText), devicePixelRatioF()));
}
