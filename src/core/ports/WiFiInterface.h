#pragma once

#include "core/features/tray/wifi/WiFiAccessPoint.h"
#include "core/features/tray/wifi/WiFiInterfaceState.h"
#include "core/features/tray/wifi/WiFiJoin.h"

#include <QList>
#include <QObject>
#include <QSet>

// The computer's Wi-Fi interface as the network service drives it. Requests go out; the
// interface's state, what a scan heard and how a join ended come back through the signals.
class WiFiInterface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;

    // Lists what is known at once, then asks the interface to listen again and lists once more
    // when it is done. Ignored while a scan runs.
    virtual void requestScan() = 0;
    virtual void join(const WiFiJoinRequest& request) = 0;
    virtual void disconnectNetwork() = 0;

signals:
    void stateChanged(const WiFiInterfaceState& state);
    // `savedSsids`: the networks the service can join without asking for a password.
    void accessPointsListed(const QList<WiFiAccessPoint>& accessPoints, const QSet<QByteArray>& savedSsids);
    void scanFinished();
    void joinFinished(const QByteArray& ssid, const WiFiJoinResult& result);
};
