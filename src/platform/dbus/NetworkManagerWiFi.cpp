/*
 * Implements the Wi-Fi interface on NetworkManager over the system bus. start connects the bus in
 * the background. attach then subscribes to property, object-manager and state-change signals and
 * loads every object with GetManagedObjects into m_objects, and the derived state is republished
 * after each change. Scans, joins and disconnects are asynchronous calls, and leave bumps a
 * session number so that answers from an earlier session are dropped. m_saved maps saved SSIDs to
 * connection paths and is refreshed before each scan and join. At most one NetworkManagerJoin is
 * tracked, and it is fed the device and active-connection signals.
 */
#include "NetworkManagerWiFi.h"

#include "NetworkManagerJoin.h"
#include "NetworkManagerSettings.h"
#include "core/services/Background.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWiFi, "app.pellux.Pellux.wifi", QtInfoMsg)

namespace {

constexpr int callTimeoutMs = 10'000;
// NetworkManager says when a scan has ended by changing LastScan; an older one never says it.
constexpr int scanTimeoutMs = 15'000;

using ManagedObjects = QMap<QDBusObjectPath, ConnectionSettings>;

void registerTypes()
{
    // The function-local static runs the registration once, before any call needs to demarshal
    // these types.
    static const bool registered = [] {
        qDBusRegisterMetaType<ConnectionSettings>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    Q_UNUSED(registered);
}

// What the bus answers for a name nobody owns when it may not start its owner.
bool isAbsence(const QString& error)
{
    return error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

QSet<QByteArray> ssidsOf(const QHash<QByteArray, QString>& saved)
{
    // Only the SSIDs are handed out; the paths stay here for join.
    return QSet<QByteArray>(saved.keyBegin(), saved.keyEnd());
}

} // namespace

NetworkManagerWiFi::NetworkManagerWiFi(std::function<QDBusConnection()> connectBus, QObject* parent)
    : WiFiInterface(parent)
    , m_connectBus(std::move(connectBus))
{
    registerTypes();
    m_scanTimeout.setSingleShot(true);
    m_scanTimeout.setInterval(scanTimeoutMs);
    connect(&m_scanTimeout, &QTimer::timeout, this, &NetworkManagerWiFi::finishScan);
}

// Nothing is told from here: whoever listened may be gone already.
NetworkManagerWiFi::~NetworkManagerWiFi()
{
    leave();
}

void NetworkManagerWiFi::start()
{
    if (m_started)
        return;
    m_started = true;
    // A start after a stop gets a new session, so a connection that finishes for an earlier
    // session is not attached.
    const quint64 session = ++m_session;
    runInBackground<QDBusConnection>(m_connecting, this, m_connectBus, [this, session](const QDBusConnection& bus) {
        // Dropped if a stop, or a stop followed by another start, came in between.
        if (session == m_session && m_started)
            attach(bus);
    });
}

void NetworkManagerWiFi::stop()
{
    if (!m_started)
        return;
    leave();
    // Published after leave has cleared the objects, so listeners see the default, absent state.
    publishState();
}

void NetworkManagerWiFi::leave()
{
    m_started = false;
    // Moves every pending call to an old session, so answers still arriving are ignored.
    ++m_session;
    if (m_bus)
        subscribe(false);
    delete m_watcher;
    m_watcher = nullptr;
    m_bus.reset();
    // A running join is deleted without reaching finished, so no joinFinished is emitted for it.
    delete m_join;
    m_scanTimeout.stop();
    m_scanning = false;
    m_objects.clear();
    m_saved.clear();
}

void NetworkManagerWiFi::attach(const QDBusConnection& bus)
{
    if (!bus.isConnected()) {
        qCWarning(lcWiFi, "No system bus; Wi-Fi is unavailable");
        return;
    }
    m_bus = bus;
    // The owner watch covers NetworkManager restarting: a new owner reloads everything, and losing
    // the owner clears the state.
    m_watcher = new QDBusServiceWatcher(NM::service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& owner) {
            if (owner.isEmpty())
                serviceGone();
            else
                reload();
        });
    // Subscribed before reload is sent, so changes made while GetManagedObjects is pending are not
    // missed; the reply then replaces the whole store.
    subscribe(true);
    reload();
}

void NetworkManagerWiFi::subscribe(bool on)
{
    const auto link = [this, on](const QString& path, const QString& interface, const QString& name, const char* slot) {
        if (on)
            m_bus->connect(NM::service, path, interface, name, this, slot);
        else
            m_bus->disconnect(NM::service, path, interface, name, this, slot);
    };
    // An empty path matches every object of the service.
    link({}, NM::propertiesInterface, QStringLiteral("PropertiesChanged"), SLOT(onPropertiesChanged(QDBusMessage)));
    link(NM::rootPath, NM::objectManagerInterface, QStringLiteral("InterfacesAdded"),
        SLOT(onInterfacesAdded(QDBusMessage)));
    link(NM::rootPath, NM::objectManagerInterface, QStringLiteral("InterfacesRemoved"),
        SLOT(onInterfacesRemoved(QDBusMessage)));
    link({}, NM::deviceInterface, QStringLiteral("StateChanged"), SLOT(onDeviceStateChanged(QDBusMessage)));
    link({}, NM::activeConnectionInterface, QStringLiteral("StateChanged"),
        SLOT(onActiveConnectionStateChanged(QDBusMessage)));
}

template <typename Done>
void NetworkManagerWiFi::call(
    const QString& path, const QString& interface, const QString& method, const QVariantList& arguments, Done done)
{
    if (!m_bus)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(NM::service, path, interface, method);
    message.setArguments(arguments);
    // Asking an absent NetworkManager must not start it.
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, session = m_session, done = std::move(done)] {
            watcher->deleteLater();
            // Answers to calls made before a leave are discarded, but the watcher is still
            // deleted.
            if (session == m_session)
                done(watcher->reply());
        });
}

void NetworkManagerWiFi::reload()
{
    call(NM::rootPath, NM::objectManagerInterface, QStringLiteral("GetManagedObjects"), {},
        [this](const QDBusMessage& reply) {
            // Cleared even on error, so a failed reload publishes the absent state instead of
            // stale objects.
            m_objects.clear();
            if (reply.type() == QDBusMessage::ErrorMessage) {
                // A NetworkManager that is simply not running gets no warning.
                if (!isAbsence(reply.errorName()))
                    qCWarning(lcWiFi) << "Cannot read NetworkManager's objects:" << reply.errorMessage();
            } else {
                const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().value(0));
                for (auto it = objects.begin(); it != objects.end(); ++it)
                    m_objects.add(it.key().path(), it.value());
            }
            publishState();
        });
}

void NetworkManagerWiFi::serviceGone()
{
    m_objects.clear();
    m_saved.clear();
    if (m_join)
        m_join->deviceStateChanged(NM::deviceFailed, 0);
    if (m_scanning)
        finishScan();
    publishState();
}

void NetworkManagerWiFi::publishState()
{
    const WiFiInterfaceState state = m_objects.state();
    // Unchanged states are not emitted, so the many property signals lead to few updates.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void NetworkManagerWiFi::onPropertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    const QString interface = arguments.value(0).toString();
    const auto changed = qdbus_cast<QVariantMap>(arguments.value(1));
    m_objects.update(message.path(), interface, changed);
    // Checked after update, so the list finishScan sends already includes this batch.
    if (m_scanning && interface == NM::wirelessInterface && message.path() == m_objects.wirelessDevice()
        && changed.contains(QStringLiteral("LastScan")))
        finishScan();
    publishState();
}

void NetworkManagerWiFi::onInterfacesAdded(const QDBusMessage& message)
{
    const QString path = message.arguments().value(0).value<QDBusObjectPath>().path();
    m_objects.add(path, qdbus_cast<ConnectionSettings>(message.arguments().value(1)));
    publishState();
}

void NetworkManagerWiFi::onInterfacesRemoved(const QDBusMessage& message)
{
    const QString path = message.arguments().value(0).value<QDBusObjectPath>().path();
    m_objects.remove(path, message.arguments().value(1).toStringList());
    publishState();
}

void NetworkManagerWiFi::onDeviceStateChanged(const QDBusMessage& message)
{
    // Signals from any other device are ignored; active-connection signals are filtered by the
    // join itself.
    if (m_join && message.path() == m_objects.wirelessDevice())
        m_join->deviceStateChanged(message.arguments().value(0).toUInt(), message.arguments().value(2).toUInt());
}

void NetworkManagerWiFi::onActiveConnectionStateChanged(const QDBusMessage& message)
{
    if (m_join)
        m_join->activeConnectionStateChanged(
            message.path(), message.arguments().value(0).toUInt(), message.arguments().value(1).toUInt());
}

void NetworkManagerWiFi::requestScan()
{
    const QString device = m_objects.wirelessDevice();
    if (device.isEmpty()) {
        // With no device, the scan ends at once with an empty list, so the caller is not left
        // waiting.
        emit accessPointsListed({}, {});
        emit scanFinished();
        return;
    }
    // A request made while a scan runs is dropped; that caller is answered by the running scan's
    // scanFinished.
    if (m_scanning)
        return;
    m_scanning = true;
    // What is heard already shows at once; once the saved networks are known, again, and once more
    // when the scan has ended.
    listAccessPoints();
    refreshSavedConnections([this, device] {
        listAccessPoints();
        // Read before the request: a device without LastScan never announces the end, so for it
        // the scan ends with the reply.
        const bool saysWhenDone
            = m_objects.property(device, NM::wirelessInterface, QStringLiteral("LastScan")).isValid();
        call(device, NM::wirelessInterface, QStringLiteral("RequestScan"), { QVariantMap() },
            [this, saysWhenDone](const QDBusMessage& reply) {
                // Refused (a scan ran moments ago) or unannounced: what is known now is the result.
                if (reply.type() == QDBusMessage::ErrorMessage || !saysWhenDone)
                    finishScan();
                else
                    m_scanTimeout.start();
            });
    });
}

void NetworkManagerWiFi::finishScan()
{
    // Reached from the reply, the timeout, a LastScan change and serviceGone; only the first of
    // these acts for each scan.
    if (!m_scanning)
        return;
    m_scanning = false;
    m_scanTimeout.stop();
    listAccessPoints();
    emit scanFinished();
}

void NetworkManagerWiFi::listAccessPoints()
{
    emit accessPointsListed(m_objects.accessPoints(), ssidsOf(m_saved));
}

void NetworkManagerWiFi::refreshSavedConnections(std::function<void()> then)
{
    call(NM::settingsPath, NM::settingsInterface, QStringLiteral("ListConnections"), {},
        [this, then = std::move(then)](const QDBusMessage& reply) {
            // On error, m_saved keeps its earlier contents and the follow-up still runs.
            if (reply.type() == QDBusMessage::ErrorMessage) {
                then();
                return;
            }
            const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0));
            auto found = std::make_shared<QHash<QByteArray, QString>>();
            // Shared by every GetSettings handler; the last handler to answer, error or not,
            // stores the result and runs the follow-up.
            auto waiting = std::make_shared<qsizetype>(paths.size());
            if (paths.isEmpty()) {
                // With no saved connections, no answer would come to finish the count, so this
                // case finishes here.
                m_saved.clear();
                then();
                return;
            }
            for (const QDBusObjectPath& path : paths) {
                call(path.path(), NM::connectionInterface, QStringLiteral("GetSettings"), {},
                    [this, then, found, waiting, path = path.path()](const QDBusMessage& settings) {
                        if (settings.type() != QDBusMessage::ErrorMessage) {
                            const QByteArray ssid = NetworkManagerSettings::wifiSsid(
                                qdbus_cast<ConnectionSettings>(settings.arguments().value(0)));
                            // When several saved connections share an SSID, the one whose answer
                            // arrives first is kept.
                            if (!ssid.isEmpty() && !found->contains(ssid))
                                found->insert(ssid, path);
                        }
                        if (--*waiting == 0) {
                            // Replaced as a whole only once every answer is in, so readers never
                            // see a half-filled map.
                            m_saved = *found;
                            then();
                        }
                    });
            }
        });
}

void NetworkManagerWiFi::join(const WiFiJoinRequest& request)
{
    const QString device = m_objects.wirelessDevice();
    // An unknown access point gives all-zero flags, which are read as an open network.
    const NM::ApSecurity security = m_objects.security(request.accessPoint);
    if (!m_bus || device.isEmpty()) {
        emit joinFinished(
            request.ssid, { WiFiJoinResult::Outcome::Failed, QStringLiteral("There is no Wi-Fi device.") });
        return;
    }
    if (NetworkManagerSettings::needsEnterpriseSignIn(security)) {
        emit joinFinished(request.ssid,
            { WiFiJoinResult::Outcome::Failed, QStringLiteral("This network needs a sign-in Pellux cannot give.") });
        return;
    }
    // A newer join replaces a running one, which ends without reaching joinFinished.
    delete m_join;
    m_join = new NetworkManagerJoin(*m_bus, request, { device, security }, this);
    connect(m_join, &NetworkManagerJoin::finished, this, &NetworkManagerWiFi::onJoinFinished);
    // The saved connections are read first, so start gets the current path for the SSID, or empty
    // when there is none.
    refreshSavedConnections([this, join = m_join] {
        // The join may have been replaced in the meantime; only the current one is started.
        if (join && join == m_join)
            join->start(m_saved.value(join->request().ssid));
    });
}

void NetworkManagerWiFi::onJoinFinished(const WiFiJoinResult& result)
{
    if (!m_join)
        return;
    const QByteArray ssid = m_join->request().ssid;
    // Cleared, not deleted: the join deletes itself once all its calls are answered.
    m_join = nullptr;
    emit joinFinished(ssid, result);
}

void NetworkManagerWiFi::disconnectNetwork()
{
    const QString device = m_objects.wirelessDevice();
    if (device.isEmpty())
        return;
    call(device, NM::deviceInterface, QStringLiteral("Disconnect"), {}, [](const QDBusMessage& reply) {
        // Only logged; any resulting state change arrives through the signals.
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCWarning(lcWiFi) << "NetworkManager refused to disconnect:" << reply.errorMessage();
    });
}
