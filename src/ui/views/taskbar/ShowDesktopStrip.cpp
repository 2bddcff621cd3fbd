#include "ShowDesktopStrip.h"

#include "ui/windows/PanelPalette.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

ShowDesktopStrip::ShowDesktopStrip(bool vertical, QWidget* parent)
    : QAbstractButton(parent)
    , m_vertical(vertical)
{
    setToolTip(QStringLiteral("Show Desktop"));
    setFocusPolicy(Qt::NoFocus);
    setVertical(vertical);
}

void ShowDesktopStrip::setVertical(bool vertical)
{
    m_vertical = vertical;
    setSizePolicy(
        vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed, vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    update();
}

void ShowDesktopStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The text colour, so that hovering darkens a light bar and lightens a dark one.
    const QColor text = palette().color(QPalette::WindowText);
    painter.fillRect(rect(), withAlpha(text, m_hovered ? 0.2 : 0.05));
    // A hairline along the inner edge, fading across the strip: at least one device pixel, since a
    // thinner line is not drawn at all.
    const QColor line = withAlpha(text, 0.35);
    const QColor clear = withAlpha(text, 0.0);
    const double thickness = std::max(0.5, 1.0 / devicePixelRatioF());
    const QRectF hairline = m_vertical ? QRectF(0, 0, width(), thickness) : QRectF(0, 0, thickness, height());
    QLinearGradient gradient(hairline.topLeft(), m_vertical ? hairline.bottomLeft() : hairline.topRight());
    gradient.setColorAt(0, line);
    gradient.setColorAt(1, clear);
    painter.fillRect(hairline, gradient);
}

void ShowDesktopStrip::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ShowDesktopStrip::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}
