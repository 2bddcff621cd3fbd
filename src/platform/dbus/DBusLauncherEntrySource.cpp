#include "DBusLauncherEntrySource.h"

#include "core/LogCategories.h"
#include "platform/dbus/LauncherEntryReceiver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QThread>

namespace {

const QString launcherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString updateSignal = QStringLiteral("Update");
// Some applications send updates only while a launcher owns this name.
const QString launcherName = QStringLiteral("com.canonical.Unity");

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString nameOwnerChanged = QStringLiteral("NameOwnerChanged");
// Only names left without an owner: the third argument, the new owner, is empty.
const QStringList ownerLost { QString(), QString(), QStringLiteral("") };

constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;

QDBusMessage busCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(busService, busPath, busService, method);
    call.setArguments(arguments);
    return call;
}

// Qt runs each bus connection in a thread of its own, where it also keeps the connection's bus
// interface object.
QThread* threadOf(const QDBusConnection& bus)
{
    return bus.interface() ? bus.interface()->thread() : QThread::currentThread();
}

} // namespace

DBusLauncherEntrySource::DBusLauncherEntrySource(const QDBusConnection& bus, QObject* parent)
    : LauncherEntrySource(parent)
    , m_bus(bus)
{
}

DBusLauncherEntrySource::~DBusLauncherEntrySource()
{
    stop();
}

void DBusLauncherEntrySource::start()
{
    if (m_receiver)
        return;
    if (!m_bus.isConnected()) {
        qCWarning(lcBadges) << "No D-Bus session bus; dock badges are unavailable:" << m_bus.lastError().message();
        return;
    }
    m_receiver = new LauncherEntryReceiver;
    connect(
        m_receiver, &LauncherEntryReceiver::received, this,
        [this, generation = ++m_generation](const LauncherEntryBatch& batch) {
            if (generation == m_generation)
                deliver(batch);
        },
        Qt::QueuedConnection);
    m_receiver->moveToThread(threadOf(m_bus));
    subscribe();
    requestName();
}

void DBusLauncherEntrySource::stop()
{
    if (!m_receiver)
        return;
    unsubscribe();
    ++m_generation;
    // Qt's bus thread hears of a receiver's end over a blocking connection, which would wait on
    // itself when the receiver ends in that thread. The receiver's hooks are gone already.
    QObject::disconnect(m_receiver, &QObject::destroyed, nullptr, nullptr);
    m_receiver->deleteLater();
    m_receiver = nullptr;
    releaseName();
}

// Departures first: a sender whose update is heard is then sure to be heard leaving.
void DBusLauncherEntrySource::subscribe()
{
    const bool subscribed = m_bus.connect(busService, busPath, busService, nameOwnerChanged, ownerLost, QString(),
                                m_receiver, SLOT(onNameOwnerChanged(QDBusMessage)))
        && m_bus.connect(
            QString(), QString(), launcherInterface, updateSignal, m_receiver, SLOT(onUpdate(QDBusMessage)));
    if (!subscribed)
        qCWarning(lcBadges) << "Cannot listen to launcher entry updates:" << m_bus.lastError().message();
}

void DBusLauncherEntrySource::unsubscribe()
{
    m_bus.disconnect(QString(), QString(), launcherInterface, updateSignal, m_receiver, SLOT(onUpdate(QDBusMessage)));
    m_bus.disconnect(busService, busPath, busService, nameOwnerChanged, ownerLost, QString(), m_receiver,
        SLOT(onNameOwnerChanged(QDBusMessage)));
}

void DBusLauncherEntrySource::deliver(const LauncherEntryBatch& batch)
{
    for (const LauncherEntryUpdate& update : batch.updates)
        emit updated(update.sender, update.appUri, update.properties);
    for (const QString& sender : batch.goneSenders)
        emit senderGone(sender);
}

void DBusLauncherEntrySource::requestName()
{
    auto* pending = new QDBusPendingCallWatcher(
        m_bus.asyncCall(busCall(QStringLiteral("RequestName"), { launcherName, doNotQueue })), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isError())
            qCWarning(lcBadges) << "Cannot own" << launcherName << "-" << reply.error().message();
        else if (reply.value() != primaryOwner && reply.value() != alreadyOwner)
            qCWarning(lcBadges) << launcherName
                                << "is owned by another program; some applications may send "
                                   "badges only to it";
    });
}

void DBusLauncherEntrySource::releaseName()
{
    m_bus.send(busCall(QStringLiteral("ReleaseName"), { launcherName }));
}
