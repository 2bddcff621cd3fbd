#pragma once

#include "NetworkManagerNames.h"
#include "NetworkManagerSettings.h"
#include "core/features/tray/wifi/WiFiJoin.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

class QDBusMessage;

// One join, from the request to NetworkManager's verdict. A network it already has a connection
// for is activated through that connection (with the new password written into it when one is
// given); any other is added and activated at once. A connection added here that then fails is
// deleted again, so a mistyped password is not kept. It ends exactly once, with `finished`, and
// deletes itself once NetworkManager has answered everything it asked.
class NetworkManagerJoin : public QObject {
    Q_OBJECT
public:
    struct Target {
        QString device;
        NM::ApSecurity security;
    };

    NetworkManagerJoin(const QDBusConnection& bus, WiFiJoinRequest request, Target target, QObject* parent = nullptr);

    const WiFiJoinRequest& request() const { return m_request; }
    // `savedConnection`: the connection NetworkManager holds for the network; empty when none.
    void start(const QString& savedConnection);

    // What NetworkManager says of the device and of active connections meanwhile.
    void deviceStateChanged(uint state, uint reason);
    void activeConnectionStateChanged(const QString& path, uint state, uint reason);

signals:
    void finished(const WiFiJoinResult& result);

private:
    void activate(const QString& connection);
    void updatePassword(const QString& connection);
    void addAndActivate();
    void activationStarted(const QString& activeConnection);
    void succeed();
    void fail(WiFiJoinResult::Outcome outcome, const QString& detail = {});
    void failWith(const QDBusMessage& error);
    void deleteAddedConnection();
    void goWhenIdle();
    template <typename Done>
    void call(
        const QString& path, const QString& interface, const QString& method, const QVariantList& arguments, Done done);

    QDBusConnection m_bus;
    WiFiJoinRequest m_request;
    Target m_target;
    QString m_added;
    QString m_active;
    bool m_done = false;
    bool m_failed = false;
    int m_calls = 0;
    QTimer m_timeout;
};
