/*
 * Readings are requested from the PowerSource and arrive through its readingArrived signal into
 * take, which ignores them while stopped and publishes only changed states. start and stop return
 * early when repeated, and they bracket the source's own start and stop, the poll timer and the
 * change-triggered refreshes.
 */
#include "BatteryService.h"

#include "core/ports/PowerSource.h"

BatteryService::BatteryService(PowerSource& source, QObject* parent)
    : QObject(parent)
    , m_source(source)
{
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &BatteryService::refresh);
    connect(&m_source, &PowerSource::readingArrived, this, &BatteryService::take);
    connect(&m_source, &PowerSource::changed, this, [this] {
        if (m_running)
            refresh();
    });
}

BatteryService::~BatteryService()
{
    stop();
}

void BatteryService::start()
{
    if (m_running)
        return;
    m_running = true;
    m_source.start();
    refresh();
    m_poll.start();
}

void BatteryService::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_poll.stop();
    m_source.stop();
}

void BatteryService::refresh()
{
    m_source.requestReading();
}

void BatteryService::take(std::optional<BatteryState> state)
{
    if (!m_running || state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}
