/*
 * Turns logind's PrepareForSleep signal into clockChanged when the machine wakes. The connector is
 * called at the first start, and the connection it gives is kept across stop and start; start and
 * stop only link and unlink that one signal.
 */
#include "LogindSleepWatch.h"

namespace {

const QString service = QStringLiteral("org.freedesktop.login1");
const QString path = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString prepareForSleep = QStringLiteral("PrepareForSleep");

} // namespace

LogindSleepWatch::LogindSleepWatch(BusConnector connectBus, QObject* parent)
    : ClockEvents(parent)
    , m_connectBus(std::move(connectBus))
{
}

LogindSleepWatch::~LogindSleepWatch()
{
    stop();
}

void LogindSleepWatch::start()
{
    if (!m_bus)
        m_bus = m_connectBus();
    // If the connection is not connected, or linking fails, m_started stays false, so a later
    // start tries again on the same connection.
    if (!m_started && m_bus->isConnected())
        m_started = subscribe(true);
}

void LogindSleepWatch::stop()
{
    if (m_started)
        subscribe(false);
    m_started = false;
}

bool LogindSleepWatch::subscribe(bool on)
{
    if (on)
        return m_bus->connect(service, path, managerInterface, prepareForSleep, this, SLOT(onPrepareForSleep(bool)));
    return m_bus->disconnect(service, path, managerInterface, prepareForSleep, this, SLOT(onPrepareForSleep(bool)));
}

void LogindSleepWatch::onPrepareForSleep(bool starting)
{
    if (!starting)
        emit clockChanged();
}
