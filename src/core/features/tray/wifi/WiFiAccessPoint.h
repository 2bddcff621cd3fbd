#pragma once

#include <QByteArray>
#include <QString>

// One access point the Wi-Fi interface hears, as the network service reports it.
struct WiFiAccessPoint {
    // The service's own name for it, which a join names.
    QString id {};
    // "AA:BB:CC:DD:EE:FF"; may be empty.
    QString bssid {};
    // The bytes on the air: empty or all zero for a hidden network, not always UTF-8.
    QByteArray ssid {};
    // 0 … 100.
    int strength = 0;
    bool isSecure = false;

    bool operator==(const WiFiAccessPoint&) const = default;
};
