/*
 * Draws the tray's battery item from the battery service's state. The constructor subscribes to
 * state changes, and showState copies the service's state into m_state, updates the tooltip and
 * accessible name, then schedules a repaint. paintContent stacks the charge glyph above the
 * percentage, centred in the item, and lays the bolt over the glyph while charging. state() and
 * percentText() read the same cached state, so what they report matches what is painted; with no
 * state they are empty and nothing is drawn.
 */
#include "BatteryView.h"

#include "core/features/tray/battery/BatteryService.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>

namespace {

constexpr int glyphSize = 20;
constexpr int boltSize = 10;
constexpr int percentPixels = 9;
constexpr int sidePadding = 6;

} // namespace

BatteryView::BatteryView(BatteryService& battery, PreferencesStore& preferences, QWidget* parent)
    : TrayItemView(preferences, 1.08, parent)
    , m_battery(battery)
{
    m_percentFont.setPixelSize(percentPixels);
    connect(&m_battery, &BatteryService::stateChanged, this, &BatteryView::showState);
    // Run once here so the view shows the state the service already holds, not only later changes.
    showState();
}

QString BatteryView::percentText() const
{
    // Empty without a state; otherwise a percent of 57 gives "57%".
    return m_state ? QString::number(m_state->percent) + u'%' : QString();
}

QJsonObject BatteryView::state() const
{
    if (!m_state)
        return {};
    return { { QStringLiteral("percent"), m_state->percent }, { QStringLiteral("charging"), m_state->isCharging },
        { QStringLiteral("symbol"), m_state->symbolName() }, { QStringLiteral("text"), percentText() } };
}

QSize BatteryView::sizeHint() const
{
    const QFontMetrics percent(m_percentFont);
    // Sized for the longest text, "100%", not the current one, so the hint stays the same as the
    // charge changes.
    const int width = std::max(glyphSize, percent.horizontalAdvance(QStringLiteral("100%")));
    // The glyph sits above the text with padding on both sides: a 24-pixel-wide "100%" gives a
    // width of 24 + 2 × 6 = 36.
    return { width + 2 * sidePadding, glyphSize + percent.height() };
}

void BatteryView::showState()
{
    // A repeat of the state already shown changes nothing and causes no repaint.
    if (m_battery.state() == m_state)
        return;
    m_state = m_battery.state();
    setToolTip(m_state && m_state->isCharging ? QStringLiteral("Battery — Charging") : QStringLiteral("Battery"));
    setAccessibleName(percentText());
    update();
}

void BatteryView::paintContent(QPainter& painter)
{
    if (!m_state)
        return;
    const QFontMetrics percent(m_percentFont);
    // Centres the glyph-and-text block vertically: a height of 40 with a 11-pixel text line gives
    // a top of (40 - 20 - 11) / 2 = 4.
    const int top = (height() - glyphSize - percent.height()) / 2;
    const QRect glyph(width() / 2 - glyphSize / 2, top, glyphSize, glyphSize);
    painter.drawPixmap(glyph,
        SymbolIcons::pixmap(
            m_state->symbolName(), glyph.size(), palette().color(QPalette::WindowText), devicePixelRatioF()));
    if (m_state->isCharging)
        paintBolt(painter, glyph);
    painter.setFont(m_percentFont);
    painter.setPen(secondaryText(palette()));
    // The text row starts just under the glyph, because QRect::bottom is top + height - 1.
    painter.drawText(QRect(0, glyph.bottom() + 1, width(), percent.height()), Qt::AlignCenter, percentText());
}

// White over the glyph with a dark rim, so it reads on any charge level and either panel.
void BatteryView::paintBolt(QPainter& painter, const QRect& glyph)
{
    // Centred on the glyph and one pixel lower: a glyph at (0, 4, 20, 20) has centre (9, 13),
    // giving a bolt at (4, 9, 10, 10).
    const QRect bolt(glyph.center().x() - boltSize / 2, glyph.center().y() - boltSize / 2 + 1, boltSize, boltSize);
    const QString symbol = QStringLiteral("bolt.fill");
    const QPixmap shadow = SymbolIcons::pixmap(symbol, bolt.size(), QColor(0, 0, 0, 150), devicePixelRatioF());
    // The dark bolt is drawn four times, shifted one pixel each way, to form the rim; the white
    // bolt goes on last and covers the middle.
    for (const QPoint offset : { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) })
        painter.drawPixmap(bolt.translated(offset), shadow);
    painter.drawPixmap(bolt, SymbolIcons::pixmap(symbol, bolt.size(), Qt::white, devicePixelRatioF()));
}
