/*
 * Draws one Wi-Fi network as a button line and wraps it with a password form and a message label
 * to make one row of the flyout. WiFiNetworkButton paints itself from a stored network and joined
 * flag. WiFiNetworkRow forwards setNetwork to it, re-emits its click as selected, and turns the
 * Join button or Return in the field into joinRequested with the typed password. Join stays
 * enabled only while the field has text and no join is under way, and requestJoin checks that same
 * enabled state, so Return obeys the same rule.
 */
#include "WiFiNetworkRow.h"

#include "core/features/tray/wifi/WiFiIcon.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int symbolSize = 16;
constexpr int markSize = 12;
constexpr int spacing = 8;
constexpr QMargins buttonPadding(6, 5, 6, 5);
const QColor joinedGreen(0x34, 0xc7, 0x59);

} // namespace

WiFiNetworkButton::WiFiNetworkButton(QWidget* parent)
    : QAbstractButton(parent)
{
    new HoverHighlight(this);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WiFiNetworkButton::setNetwork(const WiFiNetwork& network, bool joined)
{
    // Unchanged input skips the repaint; this comparison relies on WiFiNetwork's equality
    // operator.
    if (network == m_network && joined == m_joined)
        return;
    m_network = network;
    m_joined = joined;
    update();
}

QSize WiFiNetworkButton::sizeHint() const
{
    // Width 0 leaves the width to the layout under the Expanding policy; the height fits the
    // taller of symbol and text line plus padding, e.g. a 16 pixel symbol over a 15 pixel font
    // gives 16 + 5 + 5 = 26.
    return { 0, std::max(symbolSize, fontMetrics().height()) + buttonPadding.top() + buttonPadding.bottom() };
}

void WiFiNetworkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect content = rect().marginsRemoved(buttonPadding);
    const QColor text = palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    const auto drawSymbol = [&](const QString& symbol, int size, int x, const QColor& color) {
        // Symbols are centered vertically in the content and shifted down one pixel; a 16 pixel
        // symbol in content centered at y=13 is drawn from y=13-8+1=6.
        painter.drawPixmap(
            QPoint(x, content.center().y() - size / 2 + 1), SymbolIcons::pixmap(symbol, { size, size }, color, ratio));
    };
    drawSymbol(WiFiIcon::strengthSymbol(m_network.signal()), symbolSize, content.left(), text);

    // Marks are placed from the right edge inward, check mark first, then lock, each taking
    // markSize plus spacing; with content.right() at 200, the check is drawn at 189, the lock at
    // 169, and the name ends at 161.
    int right = content.right() + 1;
    if (m_joined) {
        right -= markSize;
        drawSymbol(QStringLiteral("checkmark"), markSize, right, joinedGreen);
        right -= spacing;
    }
    if (m_network.isSecure) {
        right -= markSize;
        drawSymbol(QStringLiteral("lock.fill"), markSize, right, secondaryText(palette()));
        right -= spacing;
    }
    const int left = content.left() + symbolSize + spacing;
    // The name's width is clamped at zero so a very narrow button yields an empty rect, not a
    // negative one.
    const QRect nameArea(left, content.top(), std::max(0, right - left), content.height());
    // Drawn, never parsed: the name comes from the air.
    painter.setPen(text);
    // Long names are cut with a trailing ellipsis to fit nameArea on one line.
    painter.drawText(nameArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        fontMetrics().elidedText(m_network.ssid, Qt::ElideRight, nameArea.width()));
}

WiFiNetworkRow::WiFiNetworkRow(QWidget* parent)
    : QWidget(parent)
    , m_button(new WiFiNetworkButton)
    , m_form(new QWidget)
    , m_password(new QLineEdit)
    , m_join(new QPushButton(QStringLiteral("Join")))
    , m_message(new PlainTextLabel)
{
    setObjectName(QStringLiteral("network"));
    m_password->setObjectName(QStringLiteral("password"));
    m_join->setObjectName(QStringLiteral("join"));
    m_message->setObjectName(QStringLiteral("message"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(6, 0, 6, 0);
    // The message starts hidden; setMessage shows it only for non-empty text.
    m_message->hide();

    auto* form = new QHBoxLayout(m_form);
    form->setContentsMargins(6, 0, 6, 0);
    form->setSpacing(6);
    form->addWidget(m_password, 1);
    form->addWidget(m_join);
    m_form->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_button);
    column->addWidget(m_form);
    column->addWidget(m_message);

    connect(m_button, &QAbstractButton::clicked, this, &WiFiNetworkRow::selected);
    connect(m_join, &QPushButton::clicked, this, &WiFiNetworkRow::requestJoin);
    connect(m_password, &QLineEdit::returnPressed, this, &WiFiNetworkRow::requestJoin);
    connect(m_password, &QLineEdit::textChanged, this, &WiFiNetworkRow::updateJoinButton);
    // Run once so Join starts disabled while the field is empty.
    updateJoinButton();
}

void WiFiNetworkRow::setNetwork(const WiFiNetwork& network, bool joined)
{
    m_network = network;
    m_button->setNetwork(network, joined);
}

void WiFiNetworkRow::setPasswordShown(bool shown)
{
    // A repeated call is ignored, so a form already open keeps what was typed.
    if (shown == isPasswordShown())
        return;
    m_form->setVisible(shown);
    if (shown) {
        m_password->clear();
        m_password->setFocus();
    }
}

bool WiFiNetworkRow::isPasswordShown() const
{
    // isHidden rather than isVisible, so the answer holds even while the row itself is off screen.
    return !m_form->isHidden();
}

void WiFiNetworkRow::focusPassword()
{
    m_password->selectAll();
    m_password->setFocus();
}

void WiFiNetworkRow::setJoining(bool joining)
{
    m_joining = joining;
    // The field goes read-only during a join so the password cannot be edited while the request is
    // out.
    m_password->setReadOnly(joining);
    updateJoinButton();
}

void WiFiNetworkRow::setMessage(const QString& message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString WiFiNetworkRow::message() const
{
    return m_message->text();
}

void WiFiNetworkRow::requestJoin()
{
    if (m_join->isEnabled())
        emit joinRequested(m_password->text());
}

void WiFiNetworkRow::updateJoinButton()
{
    m_join->setEnabled(!m_password->text().isEmpty() && !m_joining);
}
