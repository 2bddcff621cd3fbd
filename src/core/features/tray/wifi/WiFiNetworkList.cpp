#include "WiFiNetworkList.h"

#include "WiFiSignal.h"
#include "WiFiSsid.h"

#include <QHash>

#include <algorithm>

namespace {

WiFiNetwork networkOf(const WiFiAccessPoint& ap, const QSet<QByteArray>& savedSsids)
{
    const QString ssid = WiFiSsid::displayText(ap.ssid);
    return {
        .id = ap.bssid.isEmpty() ? ssid : ap.bssid,
        .ssidBytes = ap.ssid,
        .ssid = ssid,
        .rssi = WiFiSignal::rssiFromStrength(ap.strength),
        .isSecure = ap.isSecure,
        .isSaved = savedSsids.contains(ap.ssid),
        .accessPoint = ap.id,
    };
}

} // namespace

namespace WiFiNetworkList {

// Keyed by the bytes: two names that are not UTF-8 may look alike and still be two networks.
// Strengths are compared rather than the coarser dBm derived from them.
QList<WiFiNetwork> build(const QList<WiFiAccessPoint>& accessPoints, const QSet<QByteArray>& savedSsids)
{
    QList<const WiFiAccessPoint*> strongest;
    QHash<QByteArray, qsizetype> rowOf;
    for (const WiFiAccessPoint& ap : accessPoints) {
        if (WiFiSsid::isHidden(ap.ssid))
            continue;
        const auto row = rowOf.constFind(ap.ssid);
        if (row == rowOf.constEnd()) {
            rowOf.insert(ap.ssid, strongest.size());
            strongest.append(&ap);
        } else if (ap.strength > strongest[*row]->strength) {
            strongest[*row] = &ap;
        }
    }
    std::stable_sort(strongest.begin(), strongest.end(),
        [](const WiFiAccessPoint* a, const WiFiAccessPoint* b) { return a->strength > b->strength; });
    QList<WiFiNetwork> networks;
    for (const WiFiAccessPoint* ap : std::as_const(strongest))
        networks.append(networkOf(*ap, savedSsids));
    return networks;
}

} // namespace WiFiNetworkList
