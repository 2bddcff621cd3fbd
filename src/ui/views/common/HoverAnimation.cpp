/*
 * Eases a value between two numbers over 100 ms with an out-cubic curve and hands each step to the
 * apply callback. A new animateTo stops any animation still running, so two never drive the same
 * value.
 */
#include "HoverAnimation.h"

namespace {

constexpr int hoverMs = 100;

} // namespace

HoverAnimation::HoverAnimation(QObject* owner, std::function<void(double)> apply)
    : QObject(owner)
    , m_apply(std::move(apply))
{
}

void HoverAnimation::animateTo(double from, double to)
{
    if (m_running)
        m_running->stop();
    // Equal ends start nothing; after a stop the value stays wherever the last step left it.
    if (from == to)
        return;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(hoverMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_apply(value.toDouble()); });
    // The animation deletes itself when stopped or finished, so at most one is alive.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    m_running = animation;
}
