/*
 * Coalesces a drag's many values into few assignments. drag stores the latest value and pokes the
 * timer, and each timeout assigns whatever is pending. finish stops the timer and assigns at once.
 * Because the pending value is cleared on each assignment, finish after a timeout that already
 * delivered the last value assigns nothing.
 */
#include "DragAssignment.h"

#include "core/services/CoalescingTimer.h"

using namespace std::chrono_literals;

DragAssignment::DragAssignment(std::function<void(const QVariant&)> assign, QObject* parent)
    : QObject(parent)
    , m_assign(std::move(assign))
    // About a dozen writes a second at most, while the pointer keeps moving.
    , m_timer(new CoalescingTimer(40ms, 80ms, this))
{
    connect(m_timer, &CoalescingTimer::timeout, this, &DragAssignment::assignPending);
}

void DragAssignment::drag(const QVariant& value)
{
    m_dragging = true;
    m_pending = value;
    m_timer->poke();
}

void DragAssignment::finish()
{
    m_dragging = false;
    m_timer->stop();
    assignPending();
}

void DragAssignment::assignPending()
{
    // An invalid QVariant means nothing is pending, so an invalid value can never be assigned.
    if (!m_pending.isValid())
        return;
    // Cleared before the callback, so a drag made during the callback keeps its new value pending.
    const QVariant value = std::exchange(m_pending, QVariant());
    m_assign(value);
}
