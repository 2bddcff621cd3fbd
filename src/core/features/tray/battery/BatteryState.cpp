/*
 * Turns a raw charge reading into the tray's state and picks its glyph by charge band.
 */
#include "BatteryState.h"

#include <algorithm>
#include <cmath>

std::optional<BatteryState> BatteryState::fromPercentage(double percentage, bool isCharging)
{
    if (!std::isfinite(percentage))
        return std::nullopt;
    // E.g. 104.2 clamps to 100, and 37.5 rounds to 38; NaN or infinity gives nothing.
    return BatteryState { static_cast<int>(std::round(std::clamp(percentage, 0.0, 100.0))), isCharging };
}

QString BatteryState::symbolName() const
{
    if (percent <= 12)
        return QStringLiteral("battery.0");
    if (percent <= 37)
        return QStringLiteral("battery.25");
    if (percent <= 62)
        return QStringLiteral("battery.50");
    if (percent <= 87)
        return QStringLiteral("battery.75");
    return QStringLiteral("battery.100");
}
