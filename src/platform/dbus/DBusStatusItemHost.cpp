/*
 * Runs a status-item host over a bus connection made on the first start. It publishes its own
 * registry and asks for the registry's name, keeping it when granted and otherwise withdrawing it,
 * then joins the owner as host and lists the registered items. Each item gets a
 * StatusNotifierItemClient keyed by id and kept in registration order, and each menu is read by
 * one DBusMenuReader per id while it has followers. Two service watchers notice when the
 * registry's owner or an item's owner leaves, and answers check the captured session and m_started
 * so that late replies are ignored.
 */
#include "DBusStatusItemHost.h"

#include "DBusMenuReader.h"
#include "StatusItemIcons.h"
#include "StatusNotifierItemClient.h"
#include "StatusNotifierWatcher.h"
#include "WhenAnswered.h"

#include <QCoreApplication>
#include <QDBusMessage>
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

// A reply counts only if it is a method return with at least one argument; errors and timeouts do
// not.
bool answered(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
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

// Withdraws the registry, releases the names and drops the items only while still started;
// otherwise stop does nothing.
DBusStatusItemHost::~DBusStatusItemHost()
{
    stop();
}

QString DBusStatusItemHost::hostName() const
{
    // The process id keeps one running host's name apart from another's.
    return QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
}

void DBusStatusItemHost::start()
{
    if (m_started)
        return;
    m_started = true;
    // Bumped before any call of this start, so answers to calls of an earlier start see a
    // different session and are ignored.
    ++m_session;
    // The connection and both watchers are made once, on the first start, and kept across stop and
    // start.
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
        // Watches no name at first; addItems adds each item's service, so this one watcher covers
        // every item.
        m_itemOwners = new QDBusServiceWatcher({}, *m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_itemOwners, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& service) {
            m_itemOwners->removeWatchedService(service);
            // Iterates a copy, because itemUnregistered removes from m_order; every item of the
            // departed service goes.
            for (const QString& id : QStringList(m_order))
                if (StatusNotifierItemClient* item = client(id); item && item->service() == service)
                    itemUnregistered(id);
        });
    }
    // Without a live connection the host counts as started but makes no calls, and stop then skips
    // its bus calls too.
    if (!m_bus->isConnected())
        return;
    followWatcher(true);
    // Owning the host name or not changes nothing here, so the answer is ignored.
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
    // std::exchange clears the flag and returns its old value, so the registry is withdrawn and
    // its name released only by a host that held it.
    if (std::exchange(m_ownsWatcher, false)) {
        m_watcher->withdraw();
        releaseName(watcherService);
    }
    releaseName(hostName());
}

// Registration order; an id whose client is gone or has no item yet is left out.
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
    // The same signal and slot strings serve connect and disconnect, so stop removes exactly what
    // start added.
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
    // Either way the host then joins whoever owns the name, itself included; a host that lost the
    // race withdraws its copy first.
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
    // The host registration's answer is not awaited.
    m_bus->asyncCall(host, callTimeoutMs);
    QDBusMessage list = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    list.setArguments({ watcherInterface, QStringLiteral("RegisteredStatusNotifierItems") });
    // Properties.Get returns the item list wrapped in a variant, which is unwrapped below;
    // anything but a string list adds nothing.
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
            // An error or timeout is read as 0, which matches neither owner code, so done hears
            // false.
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
    // removeOne fails for unknown ids, so a second unregistration of the same id does nothing.
    if (!m_order.removeOne(id))
        return;
    // take gives a null pointer when the client was already deleted.
    if (StatusNotifierItemClient* item = m_clients.take(id))
        item->deleteLater();
    forgetMenu(id);
    emit itemsChanged();
}

void DBusStatusItemHost::addItems(const QStringList& ids)
{
    for (const QString& id : ids) {
        // Duplicates, empty ids and ids beyond StatusNotifierWatcher::maxItems are skipped; at the
        // cap, new registrations are ignored until an item leaves.
        if (m_order.contains(id) || m_order.size() >= StatusNotifierWatcher::maxItems || id.isEmpty())
            continue;
        auto* item = new StatusNotifierItemClient(*m_bus, id, m_workers, m_icons, this);
        // A change in one client reaches listeners as itemsChanged of the whole host.
        connect(item, &StatusNotifierItemClient::changed, this, &StatusItemHost::itemsChanged);
        m_clients.insert(id, item);
        m_order.append(id);
        m_itemOwners->addWatchedService(item->service());
    }
}

void DBusStatusItemHost::forgetItems()
{
    // With nothing known there is nothing to signal, so the early return spares an empty
    // itemsChanged.
    if (m_order.isEmpty())
        return;
    for (const QPointer<StatusNotifierItemClient>& item : std::as_const(m_clients))
        if (item)
            item->deleteLater();
    m_clients.clear();
    // keys() is a copy, because forgetMenu takes entries out of m_menus.
    for (const QString& id : m_menus.keys())
        forgetMenu(id);
    m_order.clear();
    m_itemOwners->setWatchedServices({});
    emit itemsChanged();
}

// The item has gone: a read of its menu cut short is answered here.
void DBusStatusItemHost::forgetMenu(const QString& id)
{
    const FollowedMenu menu = m_menus.take(id);
    if (!menu.reader)
        return;
    // Asked before dropReader, which cuts the reader's signals off from this host, so that read's
    // pending answer would never come.
    const bool cutShort = menu.reader->isReading();
    dropReader(menu.reader);
    if (cutShort)
        emit menuFailed(id);
}

// Heard no more from now on, and deleted later: it may be the one answering right now.
void DBusStatusItemHost::dropReader(DBusMenuReader* reader)
{
    reader->disconnect(this);
    reader->deleteLater();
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
    // operator[] makes the entry even for an unknown id, and a follower is counted even when the
    // request fails, so each requestMenu needs its releaseMenu.
    FollowedMenu& menu = m_menus[id];
    ++menu.followers;
    StatusNotifierItemClient* item = client(id);
    if (!item || item->menuPath().isEmpty()) {
        emit menuFailed(id);
        return;
    }
    callMenu(id, QStringLiteral("AboutToShow"), { 0 });
    // A new reader is made when none exists, when its parent client was deleted and the QPointer
    // went null, or when the item now names another menu path.
    if (!menu.reader || menu.reader->path() != item->menuPath()) {
        if (menu.reader)
            dropReader(menu.reader);
        // A child of the item's client, so it goes when the item does.
        menu.reader = new DBusMenuReader(*m_bus, item->service(), item->menuPath(), m_workers, m_icons, item);
        connect(menu.reader, &DBusMenuReader::arrived, this,
            [this, id](const StatusMenuEntry& root) { emit menuArrived(id, root); });
        connect(menu.reader, &DBusMenuReader::failed, this, [this, id] { emit menuFailed(id); });
    }
    // An existing reader is asked again, so each request fetches the menu anew.
    menu.reader->read();
}

void DBusStatusItemHost::releaseMenu(const QString& id)
{
    const auto menu = m_menus.find(id);
    // Ids never requested are ignored; the entry and its reader stay until the follower count
    // falls to zero.
    if (menu == m_menus.end() || --menu->followers > 0)
        return;
    if (menu->reader)
        dropReader(menu->reader);
    m_menus.erase(menu);
}

void DBusStatusItemHost::menuEntryChosen(const QString& id, int entryId)
{
    // Event takes the entry id, the event name, a data variant and a timestamp, here 0.
    callMenu(id, QStringLiteral("Event"),
        { entryId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QVariant(0))), 0u });
}

void DBusStatusItemHost::submenuOpening(const QString& id, int entryId)
{
    callMenu(id, QStringLiteral("AboutToShow"), { entryId });
}

// Does nothing for an unknown item or one without a menu path; the answer is not awaited.
void DBusStatusItemHost::callMenu(const QString& id, const QString& method, const QVariantList& arguments)
{
    const StatusNotifierItemClient* item = client(id);
    if (!item || item->menuPath().isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(item->service(), item->menuPath(), menuInterface, method);
    call.setArguments(arguments);
    m_bus->asyncCall(call, callTimeoutMs);
}
