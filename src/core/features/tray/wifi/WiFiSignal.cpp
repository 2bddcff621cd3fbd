/*
 * Converts between the service's 0 … 100 strength and dBm on a 60 dB span: strength 50 gives −60
 * dBm and a signal of 0.5.
 */
#include "WiFiSignal.h"

#include <algorithm>
#include <cmath>

namespace WiFiSignal {

int rssiFromStrength(int strength)
{
    return static_cast<int>(std::lround(std::clamp(strength, 0, 100) * 0.6)) - 90;
}

double fromRssi(int rssi)
{
    return std::clamp((rssi + 90) / 60.0, 0.0, 1.0);
}

} // namespace WiFiSignal
