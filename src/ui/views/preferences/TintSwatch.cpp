/*
 * Paints an offered tint as an 18-pixel disc with a ring: 1 pixel of faint secondary text colour
 * normally, and 2 pixels of the highlight colour while the tint is current. The tooltip shows the
 * tint's text.
 */
#include "TintSwatch.h"

#include "core/models/ColorHex.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>

namespace {

constexpr int side = 18;

} // namespace

TintSwatch::TintSwatch(const QString& tint, QWidget* parent)
    : QAbstractButton(parent)
    , m_tint(tint)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tint);
}

void TintSwatch::setCurrent(bool current)
{
    // Repaints only when the state changes.
    if (current == m_current)
        return;
    m_current = current;
    update();
}

QSize TintSwatch::sizeHint() const
{
    return { side, side };
}

void TintSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, side, side);
    painter.setPen(Qt::NoPen);
    // A tint that does not parse is painted without a fill, leaving only the ring.
    painter.setBrush(ColorHex::parse(m_tint).value_or(Qt::transparent));
    painter.drawEllipse(disc);
    const double ring = m_current ? 2.0 : 1.0;
    const QColor ringColor
        = m_current ? palette().color(QPalette::Highlight) : withAlpha(secondaryText(palette()), 0.25);
    painter.setPen(QPen(ringColor, ring));
    painter.setBrush(Qt::NoBrush);
    // The ring is inset by half its width so the stroke stays inside the widget: the 2-pixel ring
    // is drawn from 1 to 17.
    painter.drawEllipse(disc.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}
