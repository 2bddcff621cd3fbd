/*
 * A line one pixel thick that stretches along its axis, lets the mouse pass through and fills
 * itself with the faint text colour.
 */
#include "Divider.h"

#include <QPainter>

namespace {

constexpr double lineOpacity = 0.15;

} // namespace

Divider::Divider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    // Mouse events go to whatever lies beneath the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor Divider::colour(const QPalette& palette)
{
    QColor line = palette.color(QPalette::WindowText);
    // The text colour's alpha is scaled to 15 %, so opaque text gives a line with alpha 0.15.
    line.setAlphaF(static_cast<float>(line.alphaF() * lineOpacity));
    return line;
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), colour(palette()));
}
