/*
 * Both single-shot timers lead to fire(), which stops both before emitting, so each burst yields
 * one timeout.
 */
#include "CoalescingTimer.h"

CoalescingTimer::CoalescingTimer(std::chrono::milliseconds quiet, std::chrono::milliseconds maxWait, QObject* parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    m_maxWait.setSingleShot(true);
    m_maxWait.setInterval(maxWait);
    connect(&m_quiet, &QTimer::timeout, this, &CoalescingTimer::fire);
    connect(&m_maxWait, &QTimer::timeout, this, &CoalescingTimer::fire);
}

void CoalescingTimer::poke()
{
    // Only the first poke of a burst starts the cap; later pokes leave it counting.
    if (!m_maxWait.isActive())
        m_maxWait.start();
    m_quiet.start();
}

void CoalescingTimer::stop()
{
    m_quiet.stop();
    m_maxWait.stop();
}

void CoalescingTimer::fire()
{
    stop();
    emit timeout();
}
