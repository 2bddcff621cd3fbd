#pragma once

#include "BatteryState.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class PowerSource;

// The battery's state for the tray: read at start, every 30 seconds after, and at once when the
// source tells of a change. Published only when it changes; none on a machine without a battery.
class BatteryService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds pollInterval { 30 };

    explicit BatteryService(PowerSource& source, QObject* parent = nullptr);
    ~BatteryService() override;

    void start();
    void stop();
    void refresh();

    std::optional<BatteryState> state() const { return m_state; }

signals:
    void stateChanged();

private:
    void take(std::optional<BatteryState> state);

    PowerSource& m_source;
    QTimer m_poll;
    std::optional<BatteryState> m_state;
    bool m_running = false;
};
