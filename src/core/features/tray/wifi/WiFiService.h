#pragma once

#include "WiFiInterfaceState.h"
#include "WiFiJoin.h"
#include "WiFiNetwork.h"

#include <QList>
#include <QObject>

#include <optional>

class WiFiInterface;

// The Wi-Fi interface's state for the tray item, the nearby networks for its flyout, and joining,
// leaving and scanning. Values are published only when they change; the signal only when it moves
// by more than 0.02, so a flickering strength does not repaint the tray.
class WiFiService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY availableChanged)
    Q_PROPERTY(bool isPoweredOn READ isPoweredOn NOTIFY poweredOnChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectedChanged)
    Q_PROPERTY(double signal READ signal NOTIFY signalChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY scanningChanged)
public:
    // What the network list shows. Network names need no permission here, so there is no state
    // asking for one.
    enum class ListState { Scanning, Empty, Networks };

    explicit WiFiService(WiFiInterface& wifi, QObject* parent = nullptr);

    void start();
    void stop();

    // A wireless device managed by a running network service: without one there is no item.
    bool isAvailable() const { return m_available; }
    bool isPoweredOn() const { return m_poweredOn; }
    bool isConnected() const { return m_connected; }
    double signal() const { return m_signal; }
    // The joined network's name as shown; none when unknown.
    std::optional<QString> ssid() const { return m_ssid; }
    // The joined network's name as sent, to tell its row among the others.
    QByteArray ssidBytes() const { return m_ssidBytes; }
    QList<WiFiNetwork> networks() const { return m_networks; }
    bool isScanning() const { return m_scanning; }
    ListState listState() const;

    // Ignored while a scan runs.
    void scan();
    // `password` for a secured network the computer does not know yet.
    void join(const WiFiNetwork& network, const std::optional<QString>& password = std::nullopt);
    void disconnectNetwork();

signals:
    void availableChanged(bool available);
    void poweredOnChanged(bool poweredOn);
    void connectedChanged(bool connected);
    void signalChanged(double signal);
    void ssidChanged(const std::optional<QString>& ssid);
    void networksChanged(const QList<WiFiNetwork>& networks);
    void scanningChanged(bool scanning);
    void joinFinished(const QByteArray& ssid, const WiFiJoinResult& result);

private:
    void apply(const WiFiInterfaceState& state);
    void setScanning(bool scanning);

    WiFiInterface& m_wifi;
    bool m_started = false;
    bool m_available = false;
    bool m_poweredOn = false;
    bool m_connected = false;
    double m_signal = 0.0;
    std::optional<QString> m_ssid;
    QByteArray m_ssidBytes;
    QList<WiFiNetwork> m_networks;
    bool m_scanning = false;
};
