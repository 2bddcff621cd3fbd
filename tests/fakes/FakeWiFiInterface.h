/*
 * Counts start, stop, scan and disconnect calls and keeps each join request; none of them changes
 * anything by itself. The test plays the answers with setState, list, finishScan and finishJoin.
 */
#pragma once

#include "core/ports/WiFiInterface.h"

#include <QList>

// A scriptable Wi-Fi interface: tests play its signals and read the requests it was sent.
class FakeWiFiInterface : public WiFiInterface {
    Q_OBJECT
public:
    using WiFiInterface::WiFiInterface;

    void start() override { ++starts; }
    void stop() override { ++stops; }
    void requestScan() override { ++scanRequests; }
    void join(const WiFiJoinRequest& request) override { joins.append(request); }
    void disconnectNetwork() override { ++disconnects; }

    void setState(const WiFiInterfaceState& state) { emit stateChanged(state); }
    // The saved set defaults to empty, so a listing without it reports no saved networks.
    void list(const QList<WiFiAccessPoint>& accessPoints, const QSet<QByteArray>& saved = {})
    {
        emit accessPointsListed(accessPoints, saved);
    }
    void finishScan() { emit scanFinished(); }
    void finishJoin(const QByteArray& ssid, const WiFiJoinResult& result) { emit joinFinished(ssid, result); }

    int starts = 0;
    int stops = 0;
    int scanRequests = 0;
    int disconnects = 0;
    QList<WiFiJoinRequest> joins;
};
