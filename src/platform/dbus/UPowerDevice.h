#pragma once

#include "core/features/tray/battery/BatteryState.h"

#include <QVariant>
#include <QVariantMap>

#include <optional>

// UPower's display device, the one it composes from the machine's batteries for panels.
namespace UPowerDevice {

// From the device's properties (IsPresent, Type, Percentage, State) and the daemon's OnBattery:
// none unless a present battery with a percentage. A property of the wrong type counts as absent.
std::optional<BatteryState> batteryState(const QVariantMap& device, const QVariant& onBattery);

} // namespace UPowerDevice
