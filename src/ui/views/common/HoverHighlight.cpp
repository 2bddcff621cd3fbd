/*
 * A child widget beneath its target that fades a rounded fill of the text colour in and out. A
 * HoverTracker on the target reports hover and press changes. follow then picks the wanted
 * opacity, and HoverAnimation eases m_opacity toward it, repainting on each step. An event filter
 * on the target copies the target's rect onto the highlight on every resize. The static paint
 * draws the same fill for widgets that paint their own background.
 */
#include "HoverHighlight.h"

#include "HoverAnimation.h"
#include "HoverTracker.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

HoverHighlight::HoverHighlight(QWidget* target, Press press)
    : QWidget(target)
    , m_tracker(new HoverTracker(target))
    , m_press(press)
    , m_animation(new HoverAnimation(this, [this](double opacity) {
        m_opacity = opacity;
        update();
    }))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(target->rect());
    // Lowered so it sits beneath the target's other children.
    lower();
    target->installEventFilter(this);
    connect(m_tracker, &HoverTracker::changed, this, &HoverHighlight::follow);
}

void HoverHighlight::setSquare(bool square)
{
    m_square = square;
    update();
}

void HoverHighlight::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

// Pressing beats hovering: pressed gives 0.2 whether hovered or not, hovered alone gives 0.12, and
// neither gives 0.
double HoverHighlight::targetOpacity(bool hovered, bool pressed)
{
    if (pressed)
        return pressedOpacity;
    return hovered ? hoveredOpacity : 0.0;
}

void HoverHighlight::paint(
    QPainter& painter, const QRectF& rect, const QColor& text, double opacity, bool square, double radius)
{
    // The highlight rests at zero when idle, and then nothing is drawn.
    if (opacity <= 0.0)
        return;
    QColor fill = text;
    // Multiplies the alpha, so opaque text at 0.12 becomes a fill with alpha 0.12.
    fill.setAlphaF(static_cast<float>(fill.alphaF() * opacity));
    const double corner = square ? 0.0 : radius;
    QPainterPath shape;
    shape.addRoundedRect(rect, corner, corner);
    // save and restore keep the antialiasing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    painter.restore();
}

bool HoverHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Never consumes the event, so the target still handles its own resize.
    return false;
}

void HoverHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), palette().color(QPalette::WindowText), m_opacity, m_square, m_radius);
}

void HoverHighlight::follow()
{
    // With Press::Ignored a press shows only the hover level.
    const bool pressed = m_press == Press::Shown && m_tracker->isPressed();
    // Starts from the current opacity, so a reversal mid-fade continues from where it is.
    m_animation->animateTo(m_opacity, targetOpacity(m_tracker->isHovered(), pressed));
}
