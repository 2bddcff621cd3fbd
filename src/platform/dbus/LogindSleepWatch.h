#pragma once

#include "core/ports/ClockEvents.h"

#include <QDBusConnection>

#include <functional>
#include <optional>

// The machine waking from sleep, as logind announces it on the system bus (PrepareForSleep false):
// timers that slept with it are late. The bus is connected to at the first start, not before.
class LogindSleepWatch : public ClockEvents {
    Q_OBJECT
public:
    using BusConnector = std::function<QDBusConnection()>;

    explicit LogindSleepWatch(BusConnector connectBus, QObject* parent = nullptr);
    ~LogindSleepWatch() override;

    void start() override;
    void stop() override;

private slots:
    void onPrepareForSleep(bool starting);

private:
    bool subscribe(bool on);

    BusConnector m_connectBus;
    std::optional<QDBusConnection> m_bus;
    bool m_started = false;
};
