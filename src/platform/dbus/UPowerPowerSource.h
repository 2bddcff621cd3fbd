#pragma once

#include "core/ports/PowerSource.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <optional>

// The battery as UPower composes it for panels (its display device), read over the system bus
// without waiting on it. UPower's property changes and its coming and going are told at once, so a
// plug or unplug shows without waiting for the poll. While UPower does not answer, or there is no
// system bus, the fallback does. The bus is connected to at the first start, not before.
class UPowerPowerSource : public PowerSource {
    Q_OBJECT
public:
    using BusConnector = std::function<QDBusConnection()>;

    UPowerPowerSource(BusConnector connectBus, std::unique_ptr<PowerSource> fallback, QObject* parent = nullptr);
    ~UPowerPowerSource() override;

    void start() override;
    void stop() override;
    void requestReading() override;

private slots:
    void onPropertiesChanged();

private:
    void readDaemon(quint64 request, const QVariantMap& device);
    void answer(quint64 request, std::optional<BatteryState> state);
    void askFallback(quint64 request);
    void watchDaemon();
    void followPropertyChanges(bool follow);
    bool hasBus() const { return m_bus && m_bus->isConnected(); }

    BusConnector m_connectBus;
    std::optional<QDBusConnection> m_bus;
    std::unique_ptr<PowerSource> m_fallback;
    // Only the newest request answers: an older reply may describe a state already gone.
    quint64 m_request = 0;
    bool m_fallbackAnswers = false;
    bool m_started = false;
};
