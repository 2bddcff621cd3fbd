#pragma once

#include <QString>

#include <optional>

// The computer's battery as the tray shows it.
struct BatteryState {
    int percent = 0;
    // Charging, or running on mains power.
    bool isCharging = false;

    // Within 0...100, halves rounded away from zero; nothing for a reading that is no number.
    static std::optional<BatteryState> fromPercentage(double percentage, bool isCharging);

    // "battery.0", "battery.25" ... "battery.100": the glyph for the charge.
    QString symbolName() const;

    bool operator==(const BatteryState&) const = default;
};
