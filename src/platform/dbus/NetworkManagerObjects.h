#pragma once

#include "NetworkManagerNames.h"
#include "core/features/tray/wifi/WiFiAccessPoint.h"
#include "core/features/tray/wifi/WiFiInterfaceState.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

// What NetworkManager has told about itself, its wireless device, the access points and the active
// connections: their properties by object path and interface, kept current from its signals. The
// Wi-Fi state and the access points are read from here.
class NetworkManagerObjects {
public:
    // Interface name -> properties.
    using Interfaces = QMap<QString, QVariantMap>;

    void clear() { m_objects.clear(); }
    // From the object manager: everything, or one object gaining interfaces.
    void add(const QString& path, const Interfaces& interfaces);
    void remove(const QString& path, const QStringList& interfaces);
    // Ignored for objects or interfaces not known yet: their values come with them when they do.
    void update(const QString& path, const QString& interface, const QVariantMap& changed);
    QVariant property(const QString& path, const QString& interface, const QString& name) const;

    // Empty without one.
    QString wirelessDevice() const;
    WiFiInterfaceState state() const;
    QList<WiFiAccessPoint> accessPoints() const;
    // The access point the device is joined through; empty when none.
    QString activeAccessPoint() const;
    NM::ApSecurity security(const QString& accessPoint) const;

    // Values as the store keeps them: object paths as text, lists of them as text lists.
    static QVariant plain(const QVariant& value);

private:
    WiFiAccessPoint accessPoint(const QString& path) const;

    QMap<QString, Interfaces> m_objects;
};
