/*
 * Chooses the tray's Wi-Fi symbol and tooltip: the off and disconnected states first, then one of
 * four signal bands split at 0.25, 0.5 and 0.75.
 */
#include "WiFiIcon.h"

#include <algorithm>

namespace {

// The floor for a joined network; it lies in the weak band, so a signal of 0 still shows the weak
// symbol rather than a disconnected one.
constexpr double lowestShown = 0.15;

} // namespace

namespace WiFiIcon {

QString strengthSymbol(double signal)
{
    const double shown = std::max(signal, lowestShown);
    if (shown < 0.25)
        return QStringLiteral("wifi.signal.weak");
    if (shown < 0.5)
        return QStringLiteral("wifi.signal.ok");
    if (shown < 0.75)
        return QStringLiteral("wifi.signal.good");
    return QStringLiteral("wifi.signal.excellent");
}

QString symbol(bool poweredOn, bool connected, double signal)
{
    if (!poweredOn)
        return QStringLiteral("wifi.slash");
    if (!connected)
        return QStringLiteral("wifi.exclamationmark");
    return strengthSymbol(signal);
}

QString tooltip(bool poweredOn, bool connected, const std::optional<QString>& ssid)
{
    if (!poweredOn)
        return QStringLiteral("Wi-Fi off");
    // A known name wins over the generic connected text; when no name is given, the text tells
    // only whether Wi-Fi is joined.
    if (ssid)
        return *ssid;
    return connected ? QStringLiteral("Wi-Fi") : QStringLiteral("Not connected");
}

} // namespace WiFiIcon
