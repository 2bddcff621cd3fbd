/*
 * Keeps a filtered mirror of NetworkManager's objects as path, then interface, then properties,
 * and derives the Wi-Fi view from it. add fills the mirror from GetManagedObjects or
 * InterfacesAdded, and remove and update follow the matching signals. Every stored value passes
 * through plain first, so readers see text and text lists rather than D-Bus wrapper types. Nothing
 * derived is cached: each reader searches the map again.
 */
#include "NetworkManagerObjects.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>

namespace {

// Only what the Wi-Fi item reads is kept; NetworkManager has many more objects and interfaces.
bool isKept(const QString& interface)
{
    static const QStringList kept { NM::managerInterface, NM::deviceInterface, NM::wirelessInterface,
        NM::accessPointInterface, NM::activeConnectionInterface };
    return kept.contains(interface);
}

bool isSet(const QString& path)
{
    // "/" counts as unset, just like an empty path.
    return !path.isEmpty() && path != QLatin1String("/");
}

bool boolOr(const QVariant& value, bool fallback)
{
    // Only a property that was never received takes the fallback; a received false stays false.
    return value.isValid() ? value.toBool() : fallback;
}

} // namespace

QVariant NetworkManagerObjects::plain(const QVariant& value)
{
    // Unwrapped recursively, so a variant nested inside a variant also ends up plain.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return plain(qvariant_cast<QDBusVariant>(value).variant());
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(value).path();
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
        // Only arrays of object paths are converted; any other structured argument is stored as it
        // was received.
        if (argument.currentSignature() == QLatin1String("ao")) {
            QStringList paths;
            for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(argument))
                paths.append(path.path());
            return paths;
        }
    }
    return value;
}

void NetworkManagerObjects::add(const QString& path, const Interfaces& interfaces)
{
    for (auto it = interfaces.begin(); it != interfaces.end(); ++it) {
        if (!isKept(it.key()))
            continue;
        // operator[] creates the object and interface entries, so a kept interface that arrives
        // with no properties still marks the object as having it.
        QVariantMap& properties = m_objects[path][it.key()];
        // Properties are merged, not replaced: a key absent from this batch keeps its earlier
        // value.
        for (auto p = it.value().begin(); p != it.value().end(); ++p)
            properties.insert(p.key(), plain(p.value()));
    }
}

void NetworkManagerObjects::remove(const QString& path, const QStringList& interfaces)
{
    const auto object = m_objects.find(path);
    if (object == m_objects.end())
        return;
    for (const QString& interface : interfaces)
        object->remove(interface);
    // An object left with no kept interfaces is dropped, so wirelessDevice and the contains checks
    // no longer find it.
    if (object->isEmpty())
        m_objects.erase(object);
}

void NetworkManagerObjects::update(const QString& path, const QString& interface, const QVariantMap& changed)
{
    const auto object = m_objects.find(path);
    // Returning here, instead of creating entries, stops the interfaces that add filtered out from
    // slipping in through property changes.
    if (object == m_objects.end() || !object->contains(interface))
        return;
    QVariantMap& properties = (*object)[interface];
    for (auto it = changed.begin(); it != changed.end(); ++it)
        properties.insert(it.key(), plain(it.value()));
}

QVariant NetworkManagerObjects::property(const QString& path, const QString& interface, const QString& name) const
{
    // Each value() returns an empty default on a miss, so an unknown path, interface or name gives
    // an invalid QVariant.
    return m_objects.value(path).value(interface).value(name);
}

QString NetworkManagerObjects::wirelessDevice() const
{
    // QMap visits paths in sorted order, so with several wireless devices the one whose path sorts
    // first is used.
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it)
        if (it->contains(NM::wirelessInterface))
            return it.key();
    return {};
}

QString NetworkManagerObjects::activeAccessPoint() const
{
    const QString device = wirelessDevice();
    const QString direct = property(device, NM::wirelessInterface, QStringLiteral("ActiveAccessPoint")).toString();
    if (isSet(direct))
        return direct;
    // Not every NetworkManager publishes it; the active connection names the access point too.
    const QString active = property(device, NM::deviceInterface, QStringLiteral("ActiveConnection")).toString();
    const QString specific
        = property(active, NM::activeConnectionInterface, QStringLiteral("SpecificObject")).toString();
    // Accepted only when that path is a known access point; an unset SpecificObject, or one naming
    // anything else, gives empty.
    return m_objects.value(specific).contains(NM::accessPointInterface) ? specific : QString();
}

WiFiInterfaceState NetworkManagerObjects::state() const
{
    const QString device = wirelessDevice();
    // Without the manager object or a wireless device, the default-constructed state is returned.
    if (device.isEmpty() || !m_objects.contains(NM::managerPath))
        return {};
    WiFiInterfaceState state;
    state.present = true;
    // A radio switched off by a key or a switch is off whatever the setting says.
    state.poweredOn = property(NM::managerPath, NM::managerInterface, QStringLiteral("WirelessEnabled")).toBool()
        && boolOr(property(NM::managerPath, NM::managerInterface, QStringLiteral("WirelessHardwareEnabled")), true);
    const uint deviceState = property(device, NM::deviceInterface, QStringLiteral("State")).toUInt();
    const QString joined = activeAccessPoint();
    // Example: WirelessEnabled true and device state 100, but no access point found, gives
    // connected false and leaves the SSID and strength unset.
    state.connected = state.poweredOn && deviceState == NM::deviceActivated && !joined.isEmpty();
    if (state.connected) {
        const WiFiAccessPoint ap = accessPoint(joined);
        state.ssid = ap.ssid;
        state.strength = ap.strength;
    }
    return state;
}

QList<WiFiAccessPoint> NetworkManagerObjects::accessPoints() const
{
    QList<WiFiAccessPoint> heard;
    const QStringList paths
        = property(wirelessDevice(), NM::wirelessInterface, QStringLiteral("AccessPoints")).toStringList();
    for (const QString& path : paths)
        if (m_objects.value(path).contains(NM::accessPointInterface))
            heard.append(accessPoint(path));
    return heard;
}

NM::ApSecurity NetworkManagerObjects::security(const QString& accessPoint) const
{
    const QVariantMap ap = m_objects.value(accessPoint).value(NM::accessPointInterface);
    // Missing properties read as 0, and asksForPassword treats all-zero flags as an open network.
    return { ap.value(QStringLiteral("Flags")).toUInt(), ap.value(QStringLiteral("WpaFlags")).toUInt(),
        ap.value(QStringLiteral("RsnFlags")).toUInt() };
}

WiFiAccessPoint NetworkManagerObjects::accessPoint(const QString& path) const
{
    const QVariantMap ap = m_objects.value(path).value(NM::accessPointInterface);

    return {
        .id = path,
        .bssid = ap.value(QStringLiteral("HwAddress")).toString(),
        .ssid = ap.value(QStringLiteral("Ssid")).toByteArray(),
        .strength = std::clamp(ap.value(QStringLiteral("Strength")).toInt(), 0, 100),
        .isSecure = NM::asksForPassword(security(path)),
    };
}
