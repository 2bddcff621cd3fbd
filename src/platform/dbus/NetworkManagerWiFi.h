#pragma once

#include "NetworkManagerObjects.h"
#include "core/ports/WiFiInterface.h"
#include "core/services/WorkerPool.h"

#include <QDBusConnection>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class NetworkManagerJoin;
class QDBusMessage;
class QDBusServiceWatcher;

// The Wi-Fi interface through NetworkManager on the system bus: its first wireless device, the
// access points it hears and the connection it holds, followed through NetworkManager's object
// manager and property signals. Every call is asynchronous and bounded; NetworkManager is never
// started by a call, and when it is absent or leaves the bus there is no Wi-Fi interface.
class NetworkManagerWiFi : public WiFiInterface {
    Q_OBJECT
public:
    // Connecting to the system bus may block, so `connectBus` runs on a thread of its own.
    explicit NetworkManagerWiFi(std::function<QDBusConnection()> connectBus, QObject* parent = nullptr);
    ~NetworkManagerWiFi() override;

    void start() override;
    void stop() override;
    void requestScan() override;
    void join(const WiFiJoinRequest& request) override;
    void disconnectNetwork() override;

private slots:
    void onPropertiesChanged(const QDBusMessage& message);
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);
    void onDeviceStateChanged(const QDBusMessage& message);
    void onActiveConnectionStateChanged(const QDBusMessage& message);

private:
    // Lets go of the bus and everything learnt from it, telling no one.
    void leave();
    void attach(const QDBusConnection& bus);
    void subscribe(bool on);
    void reload();
    void serviceGone();
    void publishState();
    void listAccessPoints();
    void finishScan();
    void refreshSavedConnections(std::function<void()> then);
    void onJoinFinished(const WiFiJoinResult& result);
    template <typename Done>
    void call(
        const QString& path, const QString& interface, const QString& method, const QVariantList& arguments, Done done);

    std::function<QDBusConnection()> m_connectBus;
    WorkerPool m_connecting { 1 };
    std::optional<QDBusConnection> m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_started = false;
    // Counts starts and stops, so answers to an earlier session are known.
    quint64 m_session = 0;
    NetworkManagerObjects m_objects;
    WiFiInterfaceState m_state;
    // SSID -> the saved connection that joins it.
    QHash<QByteArray, QString> m_saved;
    bool m_scanning = false;
    QTimer m_scanTimeout;
    QPointer<NetworkManagerJoin> m_join;
};
