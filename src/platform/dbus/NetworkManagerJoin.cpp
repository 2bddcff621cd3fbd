/*
 * Runs one Wi-Fi join as a chain of asynchronous NetworkManager calls, each issued from the
 * previous call's success handler through call. start picks the route: AddAndActivateConnection
 * for a new network, GetSettings then Update then ActivateConnection to store a new password, or
 * ActivateConnection alone; every route ends in activationStarted. The verdict comes from the
 * forwarded device and active-connection signals, a state read, a call error or the timeout, and
 * only the first one counts. m_calls counts unanswered calls, so the join deletes itself only
 * after the last answer.
 */
#include "NetworkManagerJoin.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

constexpr int callTimeoutMs = 10'000;
// Joining includes the radio's own handshakes, and the desktop's password agent may ask too.
constexpr int joinTimeoutMs = 90'000;

QString pathArgument(const QDBusMessage& reply, int index)
{
    return reply.arguments().value(index).value<QDBusObjectPath>().path();
}

bool mentionsSecret(const QString& text)
{
    // A substring test, so "wep-key" also matches "wep-key0" and "wep-key-type", the keys
    // putPassword writes.
    return text.contains(QLatin1String("psk")) || text.contains(QLatin1String("wep-key"));
}

} // namespace

NetworkManagerJoin::NetworkManagerJoin(
    const QDBusConnection& bus, WiFiJoinRequest request, Target target, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_request(std::move(request))
    , m_target(std::move(target))
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(joinTimeoutMs);
    // Firing after a verdict does nothing, because fail returns once m_done is set; succeed and
    // fail also stop the timer.
    connect(&m_timeout, &QTimer::timeout, this,
        [this] { fail(WiFiJoinResult::Outcome::Failed, QStringLiteral("NetworkManager did not finish in time.")); });
}

template <typename Done>
void NetworkManagerJoin::call(
    const QString& path, const QString& interface, const QString& method, const QVariantList& arguments, Done done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(NM::service, path, interface, method);
    message.setArguments(arguments);
    // Without auto-start, a NetworkManager that is not running answers with an error, which
    // failWith turns into a failure.
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    // Counted before the answer arrives, so goWhenIdle cannot delete the join while this call is
    // still pending.
    ++m_calls;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, done = std::move(done)] {
        watcher->deleteLater();
        --m_calls;
        const QDBusMessage reply = watcher->reply();
        // Any error reply fails the join, and done runs only on success, so no later step of a
        // chain is reached after an error.
        if (reply.type() == QDBusMessage::ErrorMessage)
            failWith(reply);
        else
            done(reply);
        // Runs after done, which may have issued the next call and raised m_calls again, so the
        // join stays alive into that step.
        goWhenIdle();
    });
}

// A verdict may come before NetworkManager has answered: the join stays until it has, so what it
// added can still be deleted.
void NetworkManagerJoin::goWhenIdle()
{
    if (m_done && m_calls == 0)
        deleteLater();
}

void NetworkManagerJoin::start(const QString& savedConnection)
{
    m_timeout.start();
    if (savedConnection.isEmpty())
        addAndActivate();
    else if (m_request.password)
        updatePassword(savedConnection);
    else
        activate(savedConnection);
}

void NetworkManagerJoin::activate(const QString& connection)
{
    const QVariantList arguments { QVariant::fromValue(QDBusObjectPath(connection)),
        QVariant::fromValue(QDBusObjectPath(m_target.device)),
        QVariant::fromValue(QDBusObjectPath(m_request.accessPoint.isEmpty() ? "/" : m_request.accessPoint)) };
    call(NM::managerPath, NM::managerInterface, QStringLiteral("ActivateConnection"), arguments,
        [this](const QDBusMessage& reply) { activationStarted(pathArgument(reply, 0)); });
}

void NetworkManagerJoin::updatePassword(const QString& connection)
{
    call(connection, NM::connectionInterface, QStringLiteral("GetSettings"), {},
        [this, connection](const QDBusMessage& reply) {
            // Read first so that the Update call carries the connection's other settings along
            // with the new password.
            const auto saved = qdbus_cast<ConnectionSettings>(reply.arguments().value(0));
            const ConnectionSettings updated
                = NetworkManagerSettings::withPassword(saved, m_target.security, *m_request.password);
            call(connection, NM::connectionInterface, QStringLiteral("Update"), { QVariant::fromValue(updated) },
                [this, connection](const QDBusMessage&) { activate(connection); });
        });
}

void NetworkManagerJoin::addAndActivate()
{
    const ConnectionSettings settings
        = NetworkManagerSettings::forNewNetwork(m_request.ssid, m_target.security, m_request.password);
    const QVariantList arguments { QVariant::fromValue(settings), QVariant::fromValue(QDBusObjectPath(m_target.device)),
        QVariant::fromValue(QDBusObjectPath(m_request.accessPoint.isEmpty() ? "/" : m_request.accessPoint)) };
    call(NM::managerPath, NM::managerInterface, QStringLiteral("AddAndActivateConnection"), arguments,
        [this](const QDBusMessage& reply) {
            // Recorded first, so any failure from now on deletes this connection through
            // deleteAddedConnection.
            m_added = pathArgument(reply, 0);
            // A refusal that came before the answer leaves nothing behind either.
            if (m_failed)
                deleteAddedConnection();
            else
                activationStarted(pathArgument(reply, 1));
        });
}

void NetworkManagerJoin::activationStarted(const QString& activeConnection)
{
    // A verdict reached while activation was being requested, such as the timeout, wins; the state
    // read is then skipped.
    if (m_done)
        return;
    m_active = activeConnection;
    // It may be active already, before any signal could say so.
    call(m_active, NM::propertiesInterface, QStringLiteral("Get"),
        { NM::activeConnectionInterface, QStringLiteral("State") }, [this](const QDBusMessage& reply) {
            const uint state = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
            if (state == NM::activeConnectionActivated)
                succeed();
        });
}

void NetworkManagerJoin::deviceStateChanged(uint state, uint reason)
{
    // A secure network failing with no secrets or a supplicant disconnect is read as a wrong
    // password. Any other failure, including one on an open network, is a plain failure, and
    // device states other than these two are ignored.
    if (state == NM::deviceActivated)
        succeed();
    else if (state == NM::deviceFailed && m_request.isSecure
        && (reason == NM::reasonNoSecrets || reason == NM::reasonSupplicantDisconnect))
        fail(WiFiJoinResult::Outcome::WrongPassword);
    else if (state == NM::deviceFailed)
        fail(WiFiJoinResult::Outcome::Failed, QStringLiteral("NetworkManager could not join the network."));
}

void NetworkManagerJoin::activeConnectionStateChanged(const QString& path, uint state, uint reason)
{
    // Signals for other active connections are dropped, and so is any signal that arrives before
    // activationStarted sets m_active.
    if (path != m_active)
        return;
    if (state == NM::activeConnectionActivated)
        succeed();
    else if (state == NM::activeConnectionDeactivated && m_request.isSecure
        && (reason == NM::activeReasonNoSecrets || reason == NM::activeReasonLoginFailed))
        fail(WiFiJoinResult::Outcome::WrongPassword);
    else if (state == NM::activeConnectionDeactivated)
        fail(WiFiJoinResult::Outcome::Failed, QStringLiteral("NetworkManager could not join the network."));
}

void NetworkManagerJoin::succeed()
{
    if (m_done)
        return;
    m_done = true;
    m_timeout.stop();
    emit finished({ WiFiJoinResult::Outcome::Joined, {} });
    goWhenIdle();
}

void NetworkManagerJoin::fail(WiFiJoinResult::Outcome outcome, const QString& detail)
{
    if (m_done)
        return;
    m_done = true;
    m_failed = true;
    m_timeout.stop();
    // Acts only for a connection this join added; m_added is empty on the routes through a saved
    // connection.
    deleteAddedConnection();
    emit finished({ outcome, detail });
    goWhenIdle();
}

// NetworkManager checks a password's form when it is given: too short for WPA, say.
void NetworkManagerJoin::failWith(const QDBusMessage& error)
{
    const QString name = error.errorName();
    // Example: an InvalidProperty error whose message mentions psk becomes WrongPassword. The same
    // error about another key stays Failed, with NetworkManager's message as the detail.
    const bool badSetting
        = name.endsWith(QLatin1String(".InvalidProperty")) || name.endsWith(QLatin1String(".InvalidSetting"));
    if (badSetting && mentionsSecret(error.errorMessage()))
        fail(WiFiJoinResult::Outcome::WrongPassword, QStringLiteral("The password does not fit this network."));
    else
        fail(WiFiJoinResult::Outcome::Failed, error.errorMessage());
}

void NetworkManagerJoin::deleteAddedConnection()
{
    if (m_added.isEmpty())
        return;
    QDBusMessage message
        = QDBusMessage::createMethodCall(NM::service, m_added, NM::connectionInterface, QStringLiteral("Delete"));
    message.setAutoStartService(false);
    // No watcher is attached, so this call neither counts in m_calls nor keeps the join alive, and
    // its answer is not examined.
    m_bus.asyncCall(message, callTimeoutMs);
    m_added.clear();
}
