#include "DBusStatusItemHost.h"

#include "DBusMenuLayout.h"
#include "StatusItemIcons.h"
#include "StatusNotifierItemClient.h"
#include "StatusNotifierWatcher.h"
#include "core/services/Background.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <utility>

namespace {

const QString watcherService = QLatin1String(StatusNotifierWatcher::serviceName);
const QString watcherPath = QLatin1String(StatusNotifierWatcher::objectPath);
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString busService = QStringLiteral("org.freedesktop.DBus");
// Neither the registry nor an item's menu may keep a right click waiting for long.
constexpr int callTimeoutMs = 2'000;
// RequestName: fail rather than queue; the answers "primary owner" and "already the owner".
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;

template <typename Done> void whenAnswered(QObject* context, const QDBusPendingCall& call, Done done)
{
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

bool answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

void resolveIcons(const StatusItemIcons& icons, StatusMenuEntry& entry)
{
    if (entry.icon.isNull() && !entry.iconName.isEmpty())
        entry.icon = icons.named(entry.iconName);
    for (StatusMenuEntry& child : entry.children)
        resolveIcons(icons, child);
}

} // namespace

DBusStatusItemHost::DBusStatusItemHost(
    BusConnector connectBus, WorkerPool& workers, std::shared_ptr<const StatusItemIcons> icons, QObject* parent)
    : StatusItemHost(parent)
    , m_connectBus(std::move(connectBus))
    , m_workers(workers)
    , m_icons(std::move(icons))
{
}

DBusStatusItemHost::~DBusStatusItemHost()
{
    stop();
}

QString DBusStatusItemHost::hostName() const
{
    return QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
}

void DBusStatusItemHost::start()
{
    if (m_started)
        return;
    m_started = true;
    ++m_session;
    if (!m_bus) {
        m_bus = m_connectBus();
        m_watcher = new StatusNotifierWatcher(*m_bus, this);
        m_watcherOwner
            = new QDBusServiceWatcher(watcherService, *m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
        // The registry's keeper left: take it over, or join whoever did.
        connect(m_watcherOwner, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            if (!m_started)
                return;
            forgetItems();
            claimWatcher();
        });
        m_itemOwners = new QDBusServiceWatcher({}, *m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_itemOwners, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& service) {
            m_itemOwners->removeWatchedService(service);
            for (const QString& id : QStringList(m_order))
                if (StatusNotifierItemClient* item = client(id); item && item->service() == service)
                    itemUnregistered(id);
        });
    }
    if (!m_bus->isConnected())
        return;
    followWatcher(true);
    requestName(hostName(), [](bool) {});
    claimWatcher();
}

void DBusStatusItemHost::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (!m_bus->isConnected())
        return;
    followWatcher(false);
    forgetItems();
    if (std::exchange(m_ownsWatcher, false)) {
        m_watcher->withdraw();
        releaseName(watcherService);
    }
    releaseName(hostName());
}

QList<StatusItem> DBusStatusItemHost::items() const
{
    QList<StatusItem> items;
    for (const QString& id : m_order)
        if (const StatusNotifierItemClient* item = client(id))
            if (const std::optional<StatusItem> known = item->item())
                items.append(*known);
    return items;
}

void DBusStatusItemHost::followWatcher(bool follow)
{
    const auto link = [this, follow](const char* signal, const char* slot) {
        if (follow)
            m_bus->connect(watcherService, watcherPath, watcherInterface, QLatin1String(signal), this, slot);
        else
            m_bus->disconnect(watcherService, watcherPath, watcherInterface, QLatin1String(signal), this, slot);
    };
    link("StatusNotifierItemRegistered", SLOT(itemRegistered(QString)));
    link("StatusNotifierItemUnregistered", SLOT(itemUnregistered(QString)));
}

// The registry is published before its name is asked for, so no registration finds it missing.
void DBusStatusItemHost::claimWatcher()
{
    m_watcher->publish();
    requestName(watcherService, [this](bool owned) {
        m_ownsWatcher = owned;
        if (!owned)
            m_watcher->withdraw();
        joinWatcher();
    });
}

void DBusStatusItemHost::joinWatcher()
{
    QDBusMessage host = QDBusMessage::createMethodCall(
        watcherService, watcherPath, watcherInterface, QStringLiteral("RegisterStatusNotifierHost"));
    host.setArguments({ hostName() });
    m_bus->asyncCall(host, callTimeoutMs);
    QDBusMessage list = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    list.setArguments({ watcherInterface, QStringLiteral("RegisteredStatusNotifierItems") });
    whenAnswered(this, m_bus->asyncCall(list, callTimeoutMs), [this, session = m_session](const QDBusMessage& reply) {
        if (session != m_session || !m_started || !answered(reply))
            return;
        const QVariant items = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
        if (items.typeId() == qMetaTypeId<QStringList>())
            addItems(items.toStringList());
    });
}

void DBusStatusItemHost::requestName(const QString& name, std::function<void(bool owned)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        busService, QStringLiteral("/org/freedesktop/DBus"), busService, QStringLiteral("RequestName"));
    call.setArguments({ name, doNotQueue });
    whenAnswered(this, m_bus->asyncCall(call, callTimeoutMs),
        [this, session = m_session, done = std::move(done)](const QDBusMessage& reply) {
            if (session != m_session || !m_started)
                return;
            const uint result = answered(reply) ? reply.arguments().constFirst().toUInt() : 0;
            done(result == primaryOwner || result == alreadyOwner);
        });
}

void DBusStatusItemHost::releaseName(const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        busService, QStringLiteral("/org/freedesktop/DBus"), busService, QStringLiteral("ReleaseName"));
    call.setArguments({ name });
    m_bus->asyncCall(call, callTimeoutMs);
}

void DBusStatusItemHost::itemRegistered(const QString& id)
{
    if (m_started)
        addItems({ id });
}

void DBusStatusItemHost::itemUnregistered(const QString& id)
{
    if (!m_order.removeOne(id))
        return;
    if (StatusNotifierItemClient* item = m_clients.take(id))
        item->deleteLater();
    emit itemsChanged();
}

void DBusStatusItemHost::addItems(const QStringList& ids)
{
    for (const QString& id : ids) {
        if (m_order.contains(id) || m_order.size() >= StatusNotifierWatcher::maxItems || id.isEmpty())
            continue;
        auto* item = new StatusNotifierItemClient(*m_bus, id, m_workers, m_icons, this);
        connect(item, &StatusNotifierItemClient::changed, this, &StatusItemHost::itemsChanged);
        m_clients.insert(id, item);
        m_order.append(id);
        m_itemOwners->addWatchedService(item->service());
    }
}

void DBusStatusItemHost::forgetItems()
{
    if (m_order.isEmpty())
        return;
    for (const QPointer<StatusNotifierItemClient>& item : std::as_const(m_clients))
        if (item)
            item->deleteLater();
    m_clients.clear();
    m_order.clear();
    m_itemOwners->setWatchedServices({});
    emit itemsChanged();
}

StatusNotifierItemClient* DBusStatusItemHost::client(const QString& id) const
{
    return m_clients.value(id);
}

void DBusStatusItemHost::activate(const QString& id, QPoint at)
{
    if (StatusNotifierItemClient* item = client(id))
        item->call(QStringLiteral("Activate"), { at.x(), at.y() });
}

void DBusStatusItemHost::secondaryActivate(const QString& id, QPoint at)
{
    if (StatusNotifierItemClient* item = client(id))
        item->call(QStringLiteral("SecondaryActivate"), { at.x(), at.y() });
}

void DBusStatusItemHost::scroll(const QString& id, int delta, Qt::Orientation orientation)
{
    if (StatusNotifierItemClient* item = client(id))
        item->call(QStringLiteral("Scroll"),
            { delta, orientation == Qt::Horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical") });
}

void DBusStatusItemHost::contextMenu(const QString& id, QPoint at)
{
    if (StatusNotifierItemClient* item = client(id))
        item->call(QStringLiteral("ContextMenu"), { at.x(), at.y() });
}

void DBusStatusItemHost::requestMenu(const QString& id)
{
    const StatusNotifierItemClient* item = client(id);
    if (!item || item->menuPath().isEmpty()) {
        emit menuFailed(id);
        return;
    }
    callMenu(id, QStringLiteral("AboutToShow"), { 0 });
    QDBusMessage call
        = QDBusMessage::createMethodCall(item->service(), item->menuPath(), menuInterface, QStringLiteral("GetLayout"));
    call.setArguments({ 0, -1, QStringList() });
    whenAnswered(this, m_bus->asyncCall(call, callTimeoutMs), [this, id](const QDBusMessage& reply) {
        std::optional<StatusMenuLayout> layout;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
            layout = DBusMenuLayout::read(reply.arguments().at(1));
        if (!layout) {
            emit menuFailed(id);
            return;
        }
        resolveMenuIcons(id, StatusMenuEntry::fromLayout(*layout));
    });
}

// Named icons are files to find and read: on the workers.
void DBusStatusItemHost::resolveMenuIcons(const QString& id, StatusMenuEntry root)
{
    runInBackground<StatusMenuEntry>(
        m_workers, this,
        [icons = m_icons, root = std::move(root)] {
            StatusMenuEntry resolved = root;
            resolveIcons(*icons, resolved);
            return resolved;
        },
        [this, id](const StatusMenuEntry& resolved) { emit menuArrived(id, resolved); });
}

void DBusStatusItemHost::menuEntryChosen(const QString& id, int entryId)
{
    callMenu(id, QStringLiteral("Event"),
        { entryId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QVariant(0))), 0u });
}

void DBusStatusItemHost::submenuOpening(const QString& id, int entryId)
{
    callMenu(id, QStringLiteral("AboutToShow"), { entryId });
}

void DBusStatusItemHost::callMenu(const QString& id, const QString& method, const QVariantList& arguments)
{
    const StatusNotifierItemClient* item = client(id);
    if (!item || item->menuPath().isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(item->service(), item->menuPath(), menuInterface, method);
    call.setArguments(arguments);
    m_bus->asyncCall(call, callTimeoutMs);
}
