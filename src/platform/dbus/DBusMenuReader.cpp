#include "DBusMenuReader.h"

#include "DBusMenuLayout.h"
#include "ObjectSignals.h"
#include "StatusItemIcons.h"
#include "WhenAnswered.h"
#include "core/services/Background.h"

namespace {

const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
// A menu that never answers must not keep a right click waiting for long.
constexpr int callTimeoutMs = 2'000;

void resolveNamedIcons(const StatusItemIcons& icons, StatusMenuEntry& entry)
{
    if (entry.icon.isNull() && !entry.iconName.isEmpty())
        entry.icon = icons.named(entry.iconName);
    for (StatusMenuEntry& child : entry.children)
        resolveNamedIcons(icons, child);
}

} // namespace

DBusMenuReader::DBusMenuReader(QDBusConnection bus, QString service, QString path, WorkerPool& workers,
    std::shared_ptr<const StatusItemIcons> icons, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_service(std::move(service))
    , m_path(std::move(path))
    , m_workers(workers)
    , m_icons(std::move(icons))
{
    followSignals(true);
}

DBusMenuReader::~DBusMenuReader()
{
    followSignals(false);
}

// Which entries changed matters not: the whole menu is read again, bounded as every read is.
void DBusMenuReader::followSignals(bool follow)
{
    followObjectSignals(m_bus, m_service, m_path, menuInterface, { "LayoutUpdated", "ItemsPropertiesUpdated" }, this,
        SLOT(read()), follow);
}

void DBusMenuReader::read()
{
    if (!m_reads.begin())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, menuInterface, QStringLiteral("GetLayout"));
    call.setArguments({ 0, -1, QStringList() });
    whenAnswered(this, m_bus.asyncCall(call, callTimeoutMs), [this](const QDBusMessage& reply) {
        std::optional<StatusMenuLayout> layout;
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
            layout = DBusMenuLayout::read(reply.arguments().at(1));
        if (layout) {
            resolveIcons(StatusMenuEntry::fromLayout(*layout));
            return;
        }
        const bool again = m_reads.end();
        emit failed();
        if (again)
            read();
    });
}

// Named icons are files to find and read: on the workers. The read lasts until they are back.
void DBusMenuReader::resolveIcons(StatusMenuEntry root)
{
    runInBackground<StatusMenuEntry>(
        m_workers, this,
        [icons = m_icons, root = std::move(root)] {
            StatusMenuEntry resolved = root;
            resolveNamedIcons(*icons, resolved);
            return resolved;
        },
        [this](const StatusMenuEntry& resolved) {
            const bool again = m_reads.end();
            emit arrived(resolved);
            if (again)
                read();
        });
}
