#pragma once

#include <QByteArray>
#include <QString>

// One row of the network list: a network name with its strongest access point.
struct WiFiNetwork {
    // The access point's BSSID; its SSID text when that is unknown.
    QString id {};
    QByteArray ssidBytes {};
    // The name as shown (see WiFiSsid).
    QString ssid {};
    // dBm.
    int rssi = -90;
    bool isSecure = false;
    // The computer knows how to join it already: no password is asked.
    bool isSaved = false;
    // Where a join goes.
    QString accessPoint {};

    double signal() const;
    bool operator==(const WiFiNetwork&) const = default;
};
