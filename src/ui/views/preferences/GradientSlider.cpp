/*
 * A slider painted as a gradient capsule with a knob, holding a value from 0 to 1. The value maps
 * onto the travel, the width minus the knob's diameter, so the knob stays inside the widget at
 * both ends. A left press starts a drag and sets the value, moves set it while dragging, and the
 * release emits released. setValue only repaints, while pointer edits also emit valueEdited.
 */
#include "GradientSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double trackHeight = 8.0;
constexpr int preferredWidth = 200;

} // namespace

GradientSlider::GradientSlider(double knob, QWidget* parent)
    : QWidget(parent)
    , m_knob(knob)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The knob's diameter rounded up, plus 2 px for the one-pixel shadow ring drawn around it.
    setFixedHeight(int(std::ceil(knob)) + 2);
}

void GradientSlider::setValue(double value)
{
    // An exact comparison, so only a changed value triggers a repaint.
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void GradientSlider::setGradient(const QList<QColor>& colors)
{
    m_gradient = colors;
    update();
}

QSize GradientSlider::sizeHint() const
{
    // The height is the fixed one set in the constructor; only the width is a preference.
    return { preferredWidth, height() };
}

double GradientSlider::travel() const
{
    // At least 1, so valueAt never divides by zero or a negative number when the widget is
    // narrower than the knob.
    return std::max(width() - m_knob, 1.0);
}

double GradientSlider::valueAt(double x) const
{
    // Example: width 220 and knob 20 give a travel of 200. x = 110 gives (110 - 10) / 200 = 0.5,
    // and any x below 10 gives 0.
    return std::clamp((x - m_knob / 2) / travel(), 0.0, 1.0);
}

void GradientSlider::edit(double x)
{
    m_value = valueAt(x);
    update();
    emit valueEdited(m_value);
}

void GradientSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    edit(event->position().x());
}

void GradientSlider::mouseMoveEvent(QMouseEvent* event)
{
    // No button test, so the drag lasts until the left button is released.
    if (m_dragging)
        edit(event->position().x());
}

void GradientSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no drag in progress goes to the base class and emits nothing.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    emit released();
}

void GradientSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;

    const QRectF track(0, middle - trackHeight / 2, width(), trackHeight);
    QLinearGradient fill(track.topLeft(), track.topRight());
    for (qsizetype i = 0; i < m_gradient.size(); ++i)
        fill.setColorAt(m_gradient.size() == 1 ? 0.0 : double(i) / double(m_gradient.size() - 1), m_gradient[i]);
    QPainterPath capsule;
    capsule.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.fillPath(capsule, fill);

    // The value is clamped only for drawing. At 1 the knob's left edge is at the travel, so its
    // right edge meets the widget's right edge.
    const QRectF knob(std::clamp(m_value, 0.0, 1.0) * travel(), middle - m_knob / 2, m_knob, m_knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 84));
    // A translucent ring 1 px larger than the knob is drawn behind the white disc as its shadow.
    painter.drawEllipse(knob.adjusted(-1, -1, 1, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
    painter.setPen(QPen(QColor(0, 0, 0, 64), 1.0));
    painter.setBrush(Qt::NoBrush);
    // An outline 1 px wide, inset half a pixel so that it falls on whole pixels inside the disc's
    // edge.
    painter.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
}
