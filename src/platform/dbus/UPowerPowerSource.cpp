/*
 * Reads the battery from UPower's display device over the bus, and falls back to another power
 * source when the bus or the daemon does not answer. Each requestReading numbers its request: a
 * GetAll on the device is followed by a Get of the daemon's OnBattery, and only the newest
 * request's replies reach answer or askFallback. The fallback's readings are passed on only while
 * m_fallbackAnswers is set, that is, after the last request went to it. start connects the bus
 * once, watches the daemon's name and follows PropertiesChanged on both paths, turning each into
 * changed while started.
 */
#include "UPowerPowerSource.h"

#include "UPowerDevice.h"
#include "WhenAnswered.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.UPower");
const QString daemonPath = QStringLiteral("/org/freedesktop/UPower");
const QString displayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A daemon that hangs must not keep the battery unread for D-Bus's default 25 seconds.
constexpr int callTimeoutMs = 5'000;

QDBusMessage propertiesCall(const QString& path, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, propertiesInterface, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

UPowerPowerSource::UPowerPowerSource(BusConnector connectBus, std::unique_ptr<PowerSource> fallback, QObject* parent)
    : PowerSource(parent)
    , m_connectBus(std::move(connectBus))
    , m_fallback(std::move(fallback))
{
    // Keeps a late fallback reading from overriding UPower once UPower has answered again.
    connect(m_fallback.get(), &PowerSource::readingArrived, this, [this](std::optional<BatteryState> state) {
        if (m_fallbackAnswers)
            emit readingArrived(state);
    });
}

UPowerPowerSource::~UPowerPowerSource()
{
    stop();
}

void UPowerPowerSource::start()
{
    if (m_started)
        return;
    m_started = true;
    m_fallback->start();
    // The bus and the daemon watcher are made only on the first start. Later starts reuse them,
    // and stop leaves them in place.
    if (!m_bus) {
        m_bus = m_connectBus();
        watchDaemon();
    }
    followPropertyChanges(true);
}

void UPowerPowerSource::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_fallback->stop();
    followPropertyChanges(false);
}

// UPower arriving or leaving changes where the battery comes from.
void UPowerPowerSource::watchDaemon()
{
    if (!hasBus())
        return;
    auto* watcher = new QDBusServiceWatcher(
        service, *m_bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        if (m_started)
            emit changed();
    });
}

void UPowerPowerSource::followPropertyChanges(bool follow)
{
    if (!hasBus())
        return;
    const QString changedSignal = QStringLiteral("PropertiesChanged");
    // Both the daemon (OnBattery) and the device (Percentage, State) can change what is shown.
    for (const QString& path : { daemonPath, displayDevicePath }) {
        if (follow)
            m_bus->connect(service, path, propertiesInterface, changedSignal, this, SLOT(onPropertiesChanged()));
        else
            m_bus->disconnect(service, path, propertiesInterface, changedSignal, this, SLOT(onPropertiesChanged()));
    }
}

void UPowerPowerSource::requestReading()
{
    // Every reply handler compares against this number, so a slower reply to an earlier request is
    // dropped.
    const quint64 request = ++m_request;
    if (!hasBus()) {
        askFallback(request);
        return;
    }
    const QDBusMessage call = propertiesCall(displayDevicePath, QStringLiteral("GetAll"), { deviceInterface });
    whenAnswered(this, m_bus->asyncCall(call, callTimeoutMs), [this, request](const QDBusMessage& reply) {
        if (request != m_request)
            return;
        // An error or a timeout after 5 s means UPower is not answering, so the fallback reads
        // instead.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            askFallback(request);
            return;
        }
        const QVariant properties = reply.arguments().constFirst();
        // A reply of another signature carries no device: there is no battery to show.
        if (properties.typeId() != qMetaTypeId<QDBusArgument>()
            || properties.value<QDBusArgument>().currentSignature() != QLatin1String("a{sv}")) {
            answer(request, std::nullopt);
            return;
        }
        // The device alone is not enough: OnBattery is read next, under the same request number.
        readDaemon(request, qdbus_cast<QVariantMap>(properties));
    });
}

void UPowerPowerSource::readDaemon(quint64 request, const QVariantMap& device)
{
    const QDBusMessage call
        = propertiesCall(daemonPath, QStringLiteral("Get"), { service, QStringLiteral("OnBattery") });
    whenAnswered(this, m_bus->asyncCall(call, callTimeoutMs), [this, request, device](const QDBusMessage& reply) {
        if (request != m_request)
            return;
        QVariant onBattery;
        // A failed Get leaves onBattery invalid, which batteryState treats as unknown, so the
        // device state decides.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            onBattery = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
        answer(request, UPowerDevice::batteryState(device, onBattery));
    });
}

void UPowerPowerSource::answer(quint64 request, std::optional<BatteryState> state)
{
    if (request != m_request)
        return;
    // The last word came from UPower, so fallback readings are muted until askFallback sets this
    // again.
    m_fallbackAnswers = false;
    emit readingArrived(state);
}

void UPowerPowerSource::askFallback(quint64 request)
{
    if (request != m_request)
        return;
    m_fallbackAnswers = true;
    m_fallback->requestReading();
}

void UPowerPowerSource::onPropertiesChanged()
{
    if (m_started)
        emit changed();
}
