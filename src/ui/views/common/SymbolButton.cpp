/*
 * Paints a square button that holds one tinted symbol: the size hint is the symbol size plus
 * padding on both sides, and each paint fetches the pixmap from SymbolIcons and centres it.
 */
#include "SymbolButton.h"

#include "HoverHighlight.h"
#include "SymbolIcons.h"

#include <QPainter>

SymbolButton::SymbolButton(const QString& symbol, int symbolSize, int padding, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_padding(padding)
    , m_highlight(new HoverHighlight(this))
{
}

void SymbolButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolButton::setSymbolColor(const QColor& color)
{
    m_color = color;
    update();
}

// Example: symbol size 16 and padding 4 give 16 + 2 * 4 = 24, so a 24 by 24 button.
QSize SymbolButton::sizeHint() const
{
    const int side = m_symbolSize + 2 * m_padding;
    return { side, side };
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A disabled button draws the same pixmap at 40% opacity rather than a separately greyed one.
    if (!isEnabled())
        painter.setOpacity(0.4);
    // An invalid (default) colour means none was set, so the palette's window text colour is used
    // and follows palette changes.
    const QColor color = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    const QRect area(QPoint(0, 0), QSize(m_symbolSize, m_symbolSize));
    // Shifts the symbol square so its centre meets the button's centre; the pixmap is asked for at
    // the logical size together with the screen's pixel ratio.
    painter.drawPixmap(area.translated(rect().center() - area.center()),
        SymbolIcons::pixmap(m_symbol, area.size(), color, devicePixelRatioF()));
}
