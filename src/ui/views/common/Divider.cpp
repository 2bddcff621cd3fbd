#include "Divider.h"

#include <QPainter>

namespace {

constexpr double lineOpacity = 0.15;

} // namespace

Divider::Divider(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(static_cast<float>(line.alphaF() * lineOpacity));
    painter.fillRect(rect(), line);
}
