/*
 * Draws a three-quarter arc whose start angle an endless animation turns once per turnMs,
 * repainting on each step. showEvent starts the animation and hideEvent stops it, so a hidden
 * indicator costs no timer work.
 */
#include "BusyIndicator.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int turnMs = 900;

} // namespace

BusyIndicator::BusyIndicator(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(turnMs);
    // A loop count of -1 repeats until hideEvent stops it.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        m_angle = angle.toDouble();
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is an eighth of the size but at least 1.5 wide, so a 24 px indicator draws a 3 px
    // ring.
    QPen pen(palette().color(QPalette::WindowText), std::max(1.5, m_size / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Insetting by the pen width keeps the round caps and stroke inside the widget.
    const double inset = pen.widthF();
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // QPainter's angles are in sixteenths of a degree, counter-clockwise.
    painter.drawArc(ring, static_cast<int>(-m_angle * 16), 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent* event)
{
    m_turn->start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent* event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}
