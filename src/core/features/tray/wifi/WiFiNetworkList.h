#pragma once

#include "WiFiAccessPoint.h"
#include "WiFiNetwork.h"

#include <QList>
#include <QSet>

// The nearby networks as the list shows them: hidden networks left out, one row per SSID (its
// strongest access point; of equals, the first heard), strongest first.
namespace WiFiNetworkList {

QList<WiFiNetwork> build(const QList<WiFiAccessPoint>& accessPoints, const QSet<QByteArray>& savedSsids);

} // namespace WiFiNetworkList
