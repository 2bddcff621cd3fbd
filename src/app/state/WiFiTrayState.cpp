/*
 * Turns the Wi-Fi tray item and its service into JSON: power, connection, signal, the joined
 * network's name and scanning. While the popover is open, it adds one entry per network row, in
 * the popover's order, with the row's screen rectangle. Child controls are looked up by object
 * name and reported only while visible, so a form the user has not opened leaves no key.
 */
#include "WiFiTrayState.h"

#include "StateRects.h"
#include "core/features/tray/wifi/WiFiService.h"
#include "ui/views/tray/WiFiNetworkRow.h"
#include "ui/views/tray/WiFiPopover.h"
#include "ui/views/tray/WiFiView.h"

#include <QJsonArray>

namespace {

// Adds the child's global rectangle under the child's own name. A missing or hidden child adds
// nothing, and findChild searches all descendants, not only direct children.
void insertIfShown(QJsonObject& state, const QWidget& parent, const QString& name)
{
    const QWidget* control = parent.findChild<QWidget*>(name);
    if (control && control->isVisible())
        state.insert(name, globalRectState(*control));
}

QJsonObject rowState(const WiFiNetworkRow& row)
{
    const WiFiNetwork& network = row.network();
    QJsonObject state {
        { QStringLiteral("ssid"), network.ssid },
        { QStringLiteral("rssi"), network.rssi },
        { QStringLiteral("secure"), network.isSecure },
        { QStringLiteral("saved"), network.isSaved },
        { QStringLiteral("rect"), globalRectState(row) },
    };
    // The message key is left out rather than sent empty.
    if (!row.message().isEmpty())
        state.insert(QStringLiteral("message"), row.message());
    insertIfShown(state, row, QStringLiteral("password"));
    insertIfShown(state, row, QStringLiteral("join"));
    return state;
}

QJsonObject flyoutState(const WiFiPopover& popover)
{
    QJsonArray rows;
    for (const WiFiNetworkRow* row : popover.rows())
        rows.append(rowState(*row));
    QJsonObject state { { QStringLiteral("networks"), rows } };
    if (!popover.listMessage().isEmpty())
        state.insert(QStringLiteral("message"), popover.listMessage());
    insertIfShown(state, popover, QStringLiteral("rescan"));
    insertIfShown(state, popover, QStringLiteral("disconnect"));
    return state;
}

} // namespace

QJsonObject wifiTrayState(const WiFiService& service, const WiFiView& item)
{
    QJsonObject state {
        { QStringLiteral("symbol"), item.symbol() },
        { QStringLiteral("poweredOn"), service.isPoweredOn() },
        { QStringLiteral("connected"), service.isConnected() },
        { QStringLiteral("signal"), service.signal() },
        { QStringLiteral("ssid"), service.ssid() ? QJsonValue(*service.ssid()) : QJsonValue() },
        { QStringLiteral("scanning"), service.isScanning() },
    };
    // qobject_cast gives null both when there is no flyout content and when the content is another
    // kind of widget; either way the flyout key stays absent.
    const auto* popover = qobject_cast<const WiFiPopover*>(item.flyoutContent());
    if (popover && item.isFlyoutShown())
        state.insert(QStringLiteral("flyout"), flyoutState(*popover));
    return state;
}
