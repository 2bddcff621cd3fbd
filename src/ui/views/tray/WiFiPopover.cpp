/*
 * Builds the Wi-Fi flyout over a WiFiService and keeps two pieces of state of its own: m_pending,
 * the network whose password form is open, and m_joining, the network a join was sent for. Service
 * signals refresh the header, the joined line and the list, and the list keeps one WiFiNetworkRow
 * per SSID, reusing rows across refreshes. A row's click goes to select, which either joins or
 * opens a form. join sends the request, and joinFinished, matched against m_joining, ends the busy
 * state and shows the outcome. Only one join is in progress at a time.
 */
#include "WiFiPopover.h"

#include "WiFiNetworkRow.h"
#include "core/features/tray/wifi/WiFiService.h"
#include "ui/views/common/BusyIndicator.h"
#include "ui/views/common/Divider.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SecondaryText.h"
#include "ui/views/common/SymbolButton.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/views/flyout/FlyoutScrollView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int padding = 14;
constexpr int spacing = 10;
const QColor joinedGreen(0x34, 0xc7, 0x59);

// A wrong password shows the service's detail as it stands or a stock line; other failures put the
// detail after "Could not join:".
QString failureText(const WiFiJoinResult& result)
{
    if (result.outcome == WiFiJoinResult::Outcome::WrongPassword)
        return result.detail.isEmpty() ? QStringLiteral("The password was not accepted.") : result.detail;
    return result.detail.isEmpty() ? QStringLiteral("Could not join this network.")
                                   : QStringLiteral("Could not join: %1").arg(result.detail);
}

} // namespace

WiFiPopover::WiFiPopover(WiFiService& service, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_rescan(new SymbolButton(QStringLiteral("arrow.clockwise"), 14, 3))
    , m_busy(new BusyIndicator(14))
    , m_joined(new QWidget)
    , m_joinedName(new PlainTextLabel)
    , m_disconnect(new QPushButton(QStringLiteral("Disconnect")))
    , m_listMessage(new PlainTextLabel)
{
    setFixedWidth(width);
    m_rescan->setObjectName(QStringLiteral("rescan"));
    m_rescan->setToolTip(QStringLiteral("Rescan"));
    m_disconnect->setObjectName(QStringLiteral("disconnect"));
    new SecondaryText(this, { m_listMessage });
    m_listMessage->setContentsMargins(0, 8, 0, 8);

    auto* title = new QLabel(QStringLiteral("Wi-Fi"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_busy);
    header->addWidget(m_rescan);

    auto* check = new QLabel;
    // The check icon is rendered once, at the device pixel ratio known when the popover is built.
    check->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), { 14, 14 }, joinedGreen, devicePixelRatioF()));
    auto* joined = new QHBoxLayout(m_joined);
    joined->setContentsMargins(0, 0, 0, 0);
    joined->setSpacing(6);
    joined->addWidget(check);
    joined->addWidget(m_joinedName, 1);
    joined->addWidget(m_disconnect);

    auto* divider = new Divider(Qt::Horizontal);

    auto* rows = new QWidget;
    // The rows widget is fixed to the width inside the padding, 280 - 2 × 14 = 252.
    rows->setFixedWidth(width - 2 * padding);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    m_scroll = new FlyoutScrollView(listMaxHeight, rows);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    column->addLayout(header);
    column->addWidget(m_joined);
    column->addWidget(divider);
    column->addWidget(m_listMessage);
    column->addWidget(m_scroll);

    connect(m_rescan, &QAbstractButton::clicked, &service, &WiFiService::scan);
    connect(m_disconnect, &QPushButton::clicked, &service, &WiFiService::disconnectNetwork);
    connect(&service, &WiFiService::scanningChanged, this, &WiFiPopover::showHeader);
    // Scanning changes refresh the list too, because its message follows the list state.
    connect(&service, &WiFiService::scanningChanged, this, &WiFiPopover::showList);
    connect(&service, &WiFiService::networksChanged, this, &WiFiPopover::showList);
    connect(&service, &WiFiService::connectedChanged, this, &WiFiPopover::showJoined);
    connect(&service, &WiFiService::ssidChanged, this, &WiFiPopover::showJoined);
    connect(&service, &WiFiService::joinFinished, this, &WiFiPopover::joinFinished);
    showHeader();
    showJoined();
    showList();
    // A scan starts each time a popover is built.
    service.scan();
}

QList<WiFiNetworkRow*> WiFiPopover::rows() const
{
    QList<WiFiNetworkRow*> shown;
    // Layout items that hold no WiFiNetworkRow are skipped, so only rows come back, in layout
    // order.
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* row = qobject_cast<WiFiNetworkRow*>(m_rowsLayout->itemAt(i)->widget()))
            shown.append(row);
    return shown;
}

QString WiFiPopover::listMessage() const
{
    return m_listMessage->isHidden() ? QString() : m_listMessage->text();
}

void WiFiPopover::showHeader()
{
    m_busy->setVisible(m_service.isScanning());
    m_rescan->setVisible(!m_service.isScanning());
}

void WiFiPopover::showJoined()
{
    const std::optional<QString> ssid = m_service.ssid();
    // The joined line needs both a name and a connection; a name while disconnected keeps it
    // hidden.
    m_joined->setVisible(ssid && m_service.isConnected());
    m_joinedName->setText(ssid.value_or(QString()));
    // The list is redrawn as well, because each row's check mark depends on the joined SSID.
    showList();
}

// Rows are kept per network, so an open password form and what was typed in it survive a scan.
void WiFiPopover::showList()
{
    const QList<WiFiNetwork> networks = m_service.networks();
    // Old rows are moved out of m_rows; each network still listed takes its row back, and the rows
    // left over are deleted after the loop.
    QHash<QByteArray, WiFiNetworkRow*> previous = std::exchange(m_rows, {});
    // takeAt only detaches layout items; deleting an item leaves its row widget alive for reuse
    // below.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0))
        delete item;
    const bool connected = m_service.isConnected();
    for (const WiFiNetwork& network : networks) {
        // Rows are keyed by the raw SSID bytes; a network seen before gets its old row back, and a
        // new one gets a fresh row.
        WiFiNetworkRow* row = previous.take(network.ssidBytes);
        if (!row)
            row = makeRow();
        // A row shows the check mark only while connected and when its bytes match the service's
        // joined SSID.
        row->setNetwork(network, connected && network.ssidBytes == m_service.ssidBytes());
        m_rowsLayout->addWidget(row);
        m_rows.insert(network.ssidBytes, row);
    }
    qDeleteAll(previous);
    // Only the Scanning and Empty states set the text; Networks leaves it as it was.
    switch (m_service.listState()) {
    case WiFiService::ListState::Scanning:
        m_listMessage->setText(QStringLiteral("Scanning…"));
        break;
    case WiFiService::ListState::Empty:
        m_listMessage->setText(QStringLiteral("No networks found"));
        break;
    case WiFiService::ListState::Networks:
        break;
    }
    // The message and the scroll view never show together: the message appears only while no
    // network is listed.
    m_listMessage->setVisible(networks.isEmpty());
    m_scroll->setVisible(!networks.isEmpty());
}

WiFiNetworkRow* WiFiPopover::makeRow()
{
    auto* row = new WiFiNetworkRow;
    // The lambdas read row->network() when they fire, so they see the network showList last set on
    // the row.
    connect(row, &WiFiNetworkRow::selected, this, [this, row] { select(row->network()); });
    connect(row, &WiFiNetworkRow::joinRequested, this,
        [this, row](const QString& password) { join(row->network(), password); });
    return row;
}

WiFiNetworkRow* WiFiPopover::rowFor(const QByteArray& ssid) const
{
    return m_rows.value(ssid);
}

void WiFiPopover::select(const WiFiNetwork& network)
{
    // While any join runs, clicks on rows do nothing.
    if (m_joining)
        return;
    WiFiNetworkRow* row = rowFor(network.ssidBytes);
    // Clicking the row whose form is already open closes that form.
    if (m_pending == network.ssidBytes) {
        m_pending.reset();
        row->setPasswordShown(false);
        return;
    }
    // What the computer already holds the password of joins at once.
    if (!network.isSecure || network.isSaved) {
        join(network, std::nullopt);
        return;
    }
    // Only one form is open at a time, so the previous one is closed before this one opens.
    if (WiFiNetworkRow* open = m_pending ? rowFor(*m_pending) : nullptr)
        open->setPasswordShown(false);
    m_pending = network.ssidBytes;
    // An old failure message is cleared when the form opens.
    row->setMessage({});
    row->setPasswordShown(true);
}

void WiFiPopover::join(const WiFiNetwork& network, const std::optional<QString>& password)
{
    // A second join while one is running is dropped, since only the joining row's Join button is
    // disabled.
    if (m_joining)
        return;
    // m_joining is set before the service call, so a joinFinished the service emits during that
    // call still matches.
    m_joining = network.ssidBytes;
    if (WiFiNetworkRow* row = rowFor(network.ssidBytes)) {
        row->setJoining(true);
        row->setMessage(QStringLiteral("Joining…"));
    }
    m_service.join(network, password);
}

void WiFiPopover::joinFinished(const QByteArray& ssid, const WiFiJoinResult& result)
{
    // Results for another SSID, or results arriving while no join runs, are ignored.
    if (m_joining != ssid)
        return;
    m_joining.reset();
    WiFiNetworkRow* row = rowFor(ssid);
    // The row can be gone if the network left the list during the join; m_joining has been cleared
    // either way.
    if (!row)
        return;
    row->setJoining(false);
    if (result.succeeded()) {
        row->setMessage({});
        row->setPasswordShown(false);
        // Success closes the form and clears m_pending when it pointed at this network.
        if (m_pending == ssid)
            m_pending.reset();
        return;
    }
    row->setMessage(failureText(result));
    // A refused password keeps its form open, however the join was started.
    if (result.outcome == WiFiJoinResult::Outcome::WrongPassword && row->network().isSecure) {
        // A join started without a form, such as a saved network whose password was refused, opens
        // one here and closes any other; a form that is already open keeps its text, selected for
        // correction.
        if (m_pending != ssid) {
            if (WiFiNetworkRow* open = m_pending ? rowFor(*m_pending) : nullptr)
                open->setPasswordShown(false);
            m_pending = ssid;
            row->setPasswordShown(true);
        } else {
            row->focusPassword();
        }
    }
}
