#pragma once

#include "NetworkManagerNames.h"

#include <QByteArray>
#include <QMap>
#include <QVariantMap>

#include <optional>

// A connection's settings as NetworkManager sends and takes them: a{sa{sv}}, setting name -> keys.
using ConnectionSettings = QMap<QString, QVariantMap>;

// The settings of the connections Pellux adds, and the parts of saved ones it reads or changes.
namespace NetworkManagerSettings {

// What the access point's flags ask for: "wpa-psk", "sae", "owe", "none" for WEP; empty for an
// open network and for enterprise networks, which need more than a password.
QString keyManagement(const NM::ApSecurity& security);
bool needsEnterpriseSignIn(const NM::ApSecurity& security);
// For AddAndActivateConnection; NetworkManager completes the rest from the access point.
ConnectionSettings forNewNetwork(
    const QByteArray& ssid, const NM::ApSecurity& security, const std::optional<QString>& password);
// A saved connection's settings with a new password; everything else kept as it was.
ConnectionSettings withPassword(ConnectionSettings saved, const NM::ApSecurity& security, const QString& password);
// The SSID of a saved Wi-Fi connection; empty for any other kind.
QByteArray wifiSsid(const ConnectionSettings& settings);

} // namespace NetworkManagerSettings
