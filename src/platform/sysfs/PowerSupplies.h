#pragma once

#include "core/features/tray/battery/BatteryState.h"

#include <QString>

#include <optional>

// The kernel's power supplies (/sys/class/power_supply): the machine's battery and whether mains
// power is on. Reads block while the firmware answers, so they belong on a worker.
namespace PowerSupplies {

inline constexpr char standardFolder[] = "/sys/class/power_supply";

// The first of the machine's own batteries in name order that tells its charge (a mouse's or a
// headset's battery is not the machine's); charging when it says so or while a mains supply is
// online. None without such a battery.
std::optional<BatteryState> read(const QString& folder);

} // namespace PowerSupplies
