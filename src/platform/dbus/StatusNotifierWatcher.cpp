/*
 * Keeps the registry of status items and hosts that applications announce over the bus. publish
 * exports the object's scriptable slots, signals and properties under its object path. The two
 * registration slots check and record names, and each owner they record is added to one service
 * watcher, so that its leaving the bus removes its items and host through ownerLeft. withdraw
 * takes the object off the bus and forgets every item, host and watched owner.
 */
#include "StatusNotifierWatcher.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace {

const QString defaultItemPath = QStringLiteral("/StatusNotifierItem");
// The bus's own limit on names; object paths get the same room.
constexpr qsizetype maxNameLength = 255;

bool isServiceName(const QString& name)
{
    return !name.isEmpty() && name.size() <= maxNameLength && !name.contains(u'/');
}

bool isObjectPath(const QString& path)
{
    return path.startsWith(u'/') && path.size() <= maxNameLength;
}

} // namespace

StatusNotifierWatcher::StatusNotifierWatcher(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_owners(new QDBusServiceWatcher({}, m_bus, QDBusServiceWatcher::WatchForUnregistration, this))
{
    connect(m_owners, &QDBusServiceWatcher::serviceUnregistered, this, &StatusNotifierWatcher::ownerLeft);
}

StatusNotifierWatcher::~StatusNotifierWatcher()
{
    withdraw();
}

bool StatusNotifierWatcher::publish()
{
    if (!m_published)
        m_published = m_bus.registerObject(QLatin1String(objectPath), this,
            QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals
                | QDBusConnection::ExportScriptableProperties);
    return m_published;
}

void StatusNotifierWatcher::withdraw()
{
    if (!m_published)
        return;
    m_bus.unregisterObject(QLatin1String(objectPath));
    m_published = false;
    m_items.clear();
    m_hosts.clear();
    m_owners->setWatchedServices({});
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& serviceOrPath)
{
    // A path alone names an object of the caller.
    const bool pathOnly = serviceOrPath.startsWith(u'/');
    // A leading slash means the caller's own service with that path, e.g. ":1.42" registering
    // "/tray" gives ":1.42/tray". A bare service name gets the default item path.
    const QString service = pathOnly ? message().service() : serviceOrPath;
    const QString path = pathOnly ? serviceOrPath : defaultItemPath;
    if (!isServiceName(service) || !isObjectPath(path)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Not a service name or object path"));
        return;
    }
    const QString item = service + path;
    // A repeated registration is ignored: no error reply and no signal.
    if (m_items.contains(item))
        return;
    if (m_items.size() >= maxItems) {
        sendErrorReply(QDBusError::LimitsExceeded, QStringLiteral("Too many status items"));
        return;
    }
    m_items.append(item);
    m_owners->addWatchedService(service);
    emit StatusNotifierItemRegistered(item);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString& service)
{
    // Invalid, repeated or over-limit hosts are dropped silently, whereas items get an error
    // reply.
    if (!isServiceName(service) || m_hosts.contains(service) || m_hosts.size() >= maxItems)
        return;
    m_hosts.append(service);
    m_owners->addWatchedService(service);
    emit StatusNotifierHostRegistered();
}

void StatusNotifierWatcher::ownerLeft(const QString& service)
{
    // Stops watching the departed name; a later registration adds it again.
    m_owners->removeWatchedService(service);
    const QString prefix = service + u'/';
    // Walks backwards so takeAt does not shift the items still to be checked; each removed item is
    // announced.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (!m_items.at(i).startsWith(prefix))
            continue;
        const QString item = m_items.takeAt(i);
        emit StatusNotifierItemUnregistered(item);
    }
    if (m_hosts.removeAll(service) > 0)
        emit StatusNotifierHostUnregistered();
}
