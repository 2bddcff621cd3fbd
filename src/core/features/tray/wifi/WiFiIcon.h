#pragma once

#include <QString>

#include <optional>

// The Wi-Fi symbols and the item's tooltip.
namespace WiFiIcon {

// The arcs filled for a signal fraction; never fewer than the lowest, so a weak network still
// shows that it is joined.
QString strengthSymbol(double signal);
QString symbol(bool poweredOn, bool connected, double signal);
QString tooltip(bool poweredOn, bool connected, const std::optional<QString>& ssid);

} // namespace WiFiIcon
