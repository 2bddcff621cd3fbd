/*
 * Turns the display device's properties into a battery state, treating any property whose variant
 * type is not the expected one as absent.
 */
#include "UPowerDevice.h"

namespace {

// UPower's device kinds and states.
constexpr uint kindBattery = 2;
constexpr uint stateCharging = 1;
constexpr uint stateFullyCharged = 4;
constexpr uint statePendingCharge = 5;

template <typename T> std::optional<T> typed(const QVariant& value)
{
    // Exact type match only: a Type that arrives as int rather than uint reads as absent.
    if (value.typeId() != qMetaTypeId<T>())
        return std::nullopt;
    return value.value<T>();
}

bool onMains(std::optional<uint> state, std::optional<bool> onBattery)
{
    // OnBattery false settles it. When it is true or unknown, the device state decides, so state 1
    // (charging) still counts as on mains while OnBattery is true.
    if (onBattery == false)
        return true;
    return state == stateCharging || state == stateFullyCharged || state == statePendingCharge;
}

} // namespace

namespace UPowerDevice {

std::optional<BatteryState> batteryState(const QVariantMap& device, const QVariant& onBattery)
{
    if (typed<bool>(device.value(QStringLiteral("IsPresent"))) != true)
        return std::nullopt;
    if (typed<uint>(device.value(QStringLiteral("Type"))) != kindBattery)
        return std::nullopt;
    const std::optional<double> percentage = typed<double>(device.value(QStringLiteral("Percentage")));
    if (!percentage)
        return std::nullopt;
    return BatteryState::fromPercentage(
        *percentage, onMains(typed<uint>(device.value(QStringLiteral("State"))), typed<bool>(onBattery)));
}

} // namespace UPowerDevice
