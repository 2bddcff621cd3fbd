/*
 * Follows one status notifier item over D-Bus. At construction and on each of its change signals,
 * it reads all the item's properties, builds a StatusItem, renders its three icons on a worker,
 * and emits changed only when the result differs from the last one. m_reads runs reads one at a
 * time, and a generation counter drops icon results that a newer read has overtaken. Method calls
 * to the item are sent without waiting for replies.
 */
#include "StatusNotifierItemClient.h"

#include "ObjectSignals.h"
#include "StatusItemIcons.h"
#include "StatusItemProperties.h"
#include "core/features/tray/statusitems/StatusToolTip.h"
#include "core/services/Background.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <tuple>

namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString defaultPath = QStringLiteral("/StatusNotifierItem");
// An item that never answers must not keep others waiting, nor hold a read open for long.
constexpr int callTimeoutMs = 2'000;

struct Icons {
    QImage icon;
    QImage attention;
    QImage overlay;
};

} // namespace

StatusNotifierItemClient::StatusNotifierItemClient(
    QDBusConnection bus, QString id, WorkerPool& workers, std::shared_ptr<const StatusItemIcons> icons, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_id(std::move(id))
    , m_workers(workers)
    , m_icons(std::move(icons))
{
    // The id fixes the service and path used by every later call and subscription, so they must be
    // set before followSignals and refresh.
    std::tie(m_service, m_path) = serviceAndPath(m_id);
    followSignals(true);
    refresh();
}

StatusNotifierItemClient::~StatusNotifierItemClient()
{
    followSignals(false);
}

std::pair<QString, QString> StatusNotifierItemClient::serviceAndPath(const QString& id)
{
    // An id such as ":1.42/item/1" splits into ":1.42" and "/item/1", keeping the slash; with no
    // slash, the whole id is the service and the default path is used.
    const qsizetype slash = id.indexOf(u'/');
    if (slash < 0)
        return { id, defaultPath };
    return { id.left(slash), id.mid(slash) };
}

void StatusNotifierItemClient::call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, m_path, itemInterface, method);
    message.setArguments(arguments);
    // The reply is never looked at, so a failed call is not reported.
    m_bus.asyncCall(message, callTimeoutMs);
}

void StatusNotifierItemClient::followSignals(bool follow)
{
    // Every change signal triggers the same full re-read, because the signals carry no values.
    followObjectSignals(m_bus, m_service, m_path, itemInterface,
        { "NewTitle", "NewIcon", "NewAttentionIcon", "NewOverlayIcon", "NewToolTip", "NewStatus", "NewIconThemePath",
            "NewMenu" },
        this, SLOT(refresh()), follow);
}

void StatusNotifierItemClient::refresh()
{
    // A change that arrives during a running read is remembered and starts exactly one more read
    // afterwards, so answers cannot arrive out of order.
    if (!m_reads.begin())
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_service, m_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    message.setArguments({ itemInterface });
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        // An error or empty reply leaves the previous item as it was.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(qdbus_cast<QVariantMap>(reply.arguments().constFirst()));
        // The read ends whatever the answer was, so a failed read never blocks later ones.
        if (m_reads.end())
            refresh();
    });
}

void StatusNotifierItemClient::take(const QVariantMap& properties)
{
    const StatusItemProperties read = StatusItemProperties::read(properties);
    StatusItem item;
    item.id = m_id;
    item.title = read.title.left(StatusToolTip::maxLength);
    item.status = StatusItem::statusFromText(read.status);
    item.toolTip
        = StatusToolTip::plainText(read.toolTipTitle.isEmpty() ? read.title : read.toolTipTitle, read.toolTipBody);
    item.hasMenu = !read.menuPath.isEmpty();
    item.itemIsMenu = read.itemIsMenu;
    m_menuPath = read.menuPath;
    // Each take gets a newer number, which the icon result compares when it returns on this
    // object's thread.
    const quint64 generation = ++m_generation;
    runInBackground<Icons>(
        m_workers, this,
        [icons = m_icons, read] {
            // Icon files are read here, off the UI thread, using only the captured copies of the
            // icon source and properties.
            return Icons { icons->icon(read.iconName, read.iconThemePath, read.iconPixmaps),
                icons->icon(read.attentionIconName, read.iconThemePath, read.attentionPixmaps),
                icons->icon(read.overlayIconName, read.iconThemePath, read.overlayPixmaps) };
        },
        [this, generation, known = std::move(item)](const Icons& icons) {
            // A newer read is on its way: this one describes a state already gone.
            if (generation != m_generation)
                return;
            StatusItem item = known;
            item.icon = icons.icon;
            item.attentionIcon = icons.attention;
            item.overlayIcon = icons.overlay;
            // An unchanged result emits nothing, so repeated identical change signals produce no
            // changed signal.
            if (m_item == item)
                return;
            m_item = std::move(item);
            emit changed();
        });
}
