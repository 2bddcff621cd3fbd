#include "LauncherEntryReceiver.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString updateSignature = QStringLiteral("sa{sv}");
// Far more keys than the protocol has; the rest of a larger dictionary is not read.
constexpr int maxPropertiesRead = 64;

// A value sent as a variant inside the variant arrives wrapped; the port hands out plain values.
QVariant unwrapped(QVariant value)
{
    while (value.typeId() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

QVariantMap propertiesOf(const QVariant& dictionary)
{
    const QDBusArgument argument = dictionary.value<QDBusArgument>();
    QVariantMap properties;
    argument.beginMap();
    for (int read = 0; read < maxPropertiesRead && !argument.atEnd(); ++read) {
        QString key;
        QDBusVariant value;
        argument.beginMapEntry();
        argument >> key >> value;
        argument.endMapEntry();
        properties.insert(key, unwrapped(value.variant()));
    }
    // Also when the dictionary was not read to its end: the map's reader holds the message.
    argument.endMap();
    return properties;
}

} // namespace

void LauncherEntryReceiver::onUpdate(const QDBusMessage& message)
{
    const QString sender = message.service();
    if (sender.isEmpty() || message.signature() != updateSignature)
        return;
    const QVariantList arguments = message.arguments();
    m_pending.add(sender, arguments.at(0).toString(), propertiesOf(arguments.at(1)));
    handOverSoon();
}

void LauncherEntryReceiver::onNameOwnerChanged(const QDBusMessage& message)
{
    // (name, old owner, new owner); a name without a new owner has left.
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3 || !arguments.at(2).toString().isEmpty())
        return;
    m_pending.senderLeft(arguments.at(0).toString());
    handOverSoon();
}

void LauncherEntryReceiver::handOverSoon()
{
    if (m_pending.isEmpty())
        return;
    // Made here, in the thread the receiver was moved to, so that it runs there.
    if (!m_handOverTimer) {
        m_handOverTimer = new QTimer(this);
        m_handOverTimer->setSingleShot(true);
        m_handOverTimer->setInterval(handOverInterval);
        connect(m_handOverTimer, &QTimer::timeout, this, &LauncherEntryReceiver::handOver);
    }
    if (!m_handOverTimer->isActive())
        m_handOverTimer->start();
}

void LauncherEntryReceiver::handOver()
{
    if (!m_pending.isEmpty())
        emit received(m_pending.take());
}
