/*
 * Drives the tray's Wi-Fi button from a WiFiService: its symbol, a tooltip with the network name,
 * and a JSON snapshot that includes the flyout's rows while it is open. Power, connection, signal
 * and SSID signals run follow, which refreshes the tooltip on each call but repaints only when the
 * symbol changes. The flyout is a fresh WiFiPopover, and it is found again by cast when state is
 * reported.
 */
#include "WiFiView.h"

#include "WiFiNetworkRow.h"
#include "WiFiPopover.h"
#include "core/features/tray/wifi/WiFiIcon.h"
#include "core/features/tray/wifi/WiFiService.h"
#include "ui/views/common/PlainToolTip.h"
#include "ui/views/common/StateRects.h"

#include <QJsonArray>

namespace {

void insertIfShown(QJsonObject& state, const QWidget& parent, const QString& name)
{
    // findChild searches recursively by object name and takes the first match; hidden or missing
    // controls are left out.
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
    // The message key appears only when the row has text, such as "Joining…" or a failure.
    if (!row.message().isEmpty())
        state.insert(QStringLiteral("message"), row.message());
    insertIfShown(state, row, QStringLiteral("password"));
    insertIfShown(state, row, QStringLiteral("join"));
    return state;
}

QJsonObject flyoutState(const WiFiPopover& popover)
{
    QJsonArray rows;
    // Rows are reported in the order the popover lays them out.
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

WiFiView::WiFiView(WiFiService& service, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemButton(preferences, std::move(flyouts), parent)
    , m_service(service)
    , m_shown(symbol())
{
    connect(&service, &WiFiService::poweredOnChanged, this, &WiFiView::follow);
    connect(&service, &WiFiService::connectedChanged, this, &WiFiView::follow);
    connect(&service, &WiFiService::signalChanged, this, &WiFiView::follow);
    connect(&service, &WiFiService::ssidChanged, this, &WiFiView::follow);
    follow();
}

QString WiFiView::symbol() const
{
    return WiFiIcon::symbol(m_service.isPoweredOn(), m_service.isConnected(), m_service.signal());
}

std::unique_ptr<QWidget> WiFiView::makeFlyout()
{
    return std::make_unique<WiFiPopover>(m_service);
}

void WiFiView::follow()
{
    // The name comes from the air.
    setToolTip(plainToolTip(WiFiIcon::tooltip(m_service.isPoweredOn(), m_service.isConnected(), m_service.ssid())));
    const QString shown = symbol();
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}

QJsonObject WiFiView::state() const
{
    QJsonObject state {
        { QStringLiteral("symbol"), symbol() },
        { QStringLiteral("poweredOn"), m_service.isPoweredOn() },
        { QStringLiteral("connected"), m_service.isConnected() },
        { QStringLiteral("signal"), m_service.signal() },
        { QStringLiteral("ssid"), m_service.ssid() ? QJsonValue(*m_service.ssid()) : QJsonValue() },
        { QStringLiteral("scanning"), m_service.isScanning() },
    };
    // qobject_cast gives null when there is no flyout content or it is not a WiFiPopover, and the
    // flyout part is added only while shown.
    const auto* popover = qobject_cast<const WiFiPopover*>(flyoutContent());
    if (popover && isFlyoutShown())
        state.insert(QStringLiteral("flyout"), flyoutState(*popover));
    return state;
}
