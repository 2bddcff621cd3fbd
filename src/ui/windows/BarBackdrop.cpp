/*
 * Paints a panel's backdrop as a rounded, tinted fill with an optional outline, and caches it in
 * an image. Each setter and each palette change drop the cache through invalidate(). paintEvent
 * redraws the image only when it is missing, or when the widget's size or pixel ratio no longer
 * matches it, then copies it over the widget.
 */
#include "BarBackdrop.h"

#include "PanelPalette.h"
#include "core/models/PanelAppearance.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

BarBackdrop::BarBackdrop(bool translucentWindow, QWidget* parent)
    : QWidget(parent)
    , m_translucentWindow(translucentWindow)
{
    // Clicks pass through to the widgets beneath, such as content laid in the same grid cell.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarBackdrop::setTint(const QString& tintHex, bool transparent)
{
    m_tintHex = tintHex;
    m_transparent = transparent;
    invalidate();
}

void BarBackdrop::setOpacity(double opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    invalidate();
}

QColor BarBackdrop::fill() const
{
    return PanelAppearance::backdropFill(m_tintHex, m_transparent, palette().color(QPalette::Window));
}

void BarBackdrop::setCornerRadius(double radius)
{
    // Negative values and NaN become 0, which also turns antialiasing off in drawn().
    m_cornerRadius = radius > 0 ? radius : 0.0;
    invalidate();
}

void BarBackdrop::setOutlined(bool outlined)
{
    m_outlined = outlined;
    invalidate();
}

void BarBackdrop::invalidate()
{
    m_drawn = QImage();
    update();
}

void BarBackdrop::changeEvent(QEvent* event)
{
    // The fill's fallback colour and the outline colour both come from the palette.
    if (event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

void BarBackdrop::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (m_drawn.isNull() || m_drawn.devicePixelRatio() != ratio || m_drawn.deviceIndependentSize() != QSizeF(size()))
        m_drawn = drawn(ratio);
    QPainter painter(this);
    // Source mode replaces the pixels, so translucent corners stay see-through instead of blending
    // with old content.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_drawn);
}

QImage BarBackdrop::drawn(qreal pixelRatio) const
{
    QImage image((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // An empty widget gives a null image, which paintEvent tries to redraw on every paint until
    // the size is non-empty.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(pixelRatio);
    // Transparent where the shape leaves the window to show what is behind it.
    image.fill(m_translucentWindow ? QColor(Qt::transparent) : palette().color(QPalette::Window));
    QPainter painter(&image);
    QColor color = fill();
    // Opacity scales the tint's own alpha: a tint alpha of 0.8 at opacity 0.5 gives 0.4.
    color.setAlphaF(static_cast<float>(color.alphaF() * m_opacity));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0.0);
    painter.fillPath(shape, color);
    if (m_outlined) {
        QPainterPath edge;
        // The half-pixel inset puts the 1-pixel pen on pixel centres, wholly inside the widget.
        edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
        painter.setPen(QPen(withAlpha(palette().color(QPalette::WindowText), 0.3), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(edge);
    }
    return image;
}
