/*
 * Shows the current input source's abbreviation in the tray and lists every available source in a
 * popup menu. The label is read from the service on each call rather than cached; the service's
 * changed signal only refreshes the accessible name, size and paint. A click builds a new menu
 * unless one is already open, and choosing an entry asks the service to select that source's id.
 */
#include "InputSourceView.h"

#include "core/features/tray/inputsource/InputSourceService.h"

#include <QJsonArray>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int labelPixels = 11;
constexpr int sidePadding = 6;
const QString noSource = QStringLiteral("—");

} // namespace

InputSourceView::InputSourceView(
    InputSourceService& inputSource, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemView(preferences, 1.15, parent)
    , m_inputSource(inputSource)
    , m_flyouts(std::move(flyouts))
{
    m_font.setPixelSize(labelPixels);
    m_font.setWeight(QFont::Medium);
    setToolTip(QStringLiteral("Input source"));
    connect(this, &QAbstractButton::clicked, this, &InputSourceView::showMenu);
    connect(&m_inputSource, &InputSourceService::changed, this, [this] {
        setAccessibleName(label());
        updateGeometry();
        update();
    });
    setAccessibleName(label());
}

QString InputSourceView::label() const
{
    const std::optional<InputSource> current = m_inputSource.current();
    // Without a current source the label is the dash.
    return current ? current->abbreviation : noSource;
}

QMenu* InputSourceView::menu() const
{
    return m_menu;
}

QJsonObject InputSourceView::state() const
{
    QJsonArray sources;
    for (const InputSource& source : m_inputSource.available())
        sources.append(QJsonObject { { QStringLiteral("id"), source.id }, { QStringLiteral("name"), source.name },
            { QStringLiteral("abbreviation"), source.abbreviation } });
    const std::optional<InputSource> current = m_inputSource.current();
    return { { QStringLiteral("text"), label() }, { QStringLiteral("current"), current ? current->id : QString() },
        { QStringLiteral("sources"), sources }, { QStringLiteral("menuShown"), m_menu && m_menu->isVisible() } };
}

QSize InputSourceView::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // Never smaller than an icon item in either direction, so a short label still fills a full
    // slot.
    return { std::max(metrics.horizontalAdvance(label()) + 2 * sidePadding, iconItemLength),
        std::max(metrics.height(), iconItemLength) };
}

void InputSourceView::paintContent(QPainter& painter)
{
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, label());
}

void InputSourceView::showMenu()
{
    // A click while the menu is open builds no second menu.
    if (m_menu)
        return;
    auto* menu = new QMenu(this);
    // Deleted on close, which nulls m_menu and lets the next click build a fresh list.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const InputSource& source : m_inputSource.available()) {
        // Names come from the keymap: '&' is no mnemonic.
        QString title = source.name;
        connect(menu->addAction(title.replace(u'&', QStringLiteral("&&"))), &QAction::triggered, this,
            [this, id = source.id] { m_inputSource.select(id); });
    }
    m_menu = menu;
    // Placed from the menu's own size and the current flyout environment.
    menu->popup(menuPosition(menu->sizeHint(), m_flyouts()));
}
