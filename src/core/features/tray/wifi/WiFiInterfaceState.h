#pragma once

#include <QByteArray>

#include <optional>

// What the computer's Wi-Fi interface is doing.
struct WiFiInterfaceState {
    // There is a wireless device and a service that manages it.
    bool present = false;
    bool poweredOn = false;
    bool connected = false;
    // The network joined; empty when unknown.
    QByteArray ssid {};
    // 0 … 100 of the access point joined, when known.
    std::optional<int> strength {};

    bool operator==(const WiFiInterfaceState&) const = default;
};
