/*
 * A tray item that draws the update symbol in a fixed blue and offers the available version in a
 * hover hint. Hovering starts a single-shot timer, and when it fires the hint flyout is presented.
 * Leaving, hiding or clicking stops the timer and takes the hint down. A click also asks the
 * updater to check for updates. makeHint builds the hint's content whenever the binding asks for
 * it.
 */
#include "UpdateIndicatorView.h"

#include "core/features/updates/UpdaterService.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SecondaryText.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/views/flyout/FlyoutBinding.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double hoverScale = 1.15;
constexpr int headlinePixels = 13;
constexpr int captionPixels = 10;
const QString symbolName = QStringLiteral("arrow.down.circle.fill");

} // namespace

// 135 over 255 in floats gives a green channel of exactly 135 in eight bits.
const QColor UpdateIndicatorView::brandBlue = QColor::fromRgbF(0.0f, 135.0f / 255.0f, 1.0f, 1.0f);

UpdateIndicatorView::UpdateIndicatorView(
    UpdaterService& updater, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent)
    : TrayItemView(preferences, hoverScale, parent)
    , m_updater(updater)
    , m_flyouts(std::move(flyouts))
{
    // No tooltip: the delayed hint is what hovering brings up.
    setToolTip({});
    setAccessibleName(tr("Update available"));
    m_hint = new FlyoutBinding(this, m_flyouts(), FlyoutOptions { .takesKey = false, .dismissOnAnchorClick = true },
        [this] { return makeHint(); });
    m_hoverTask.setSingleShot(true);
    m_hoverTask.setInterval(hintDelayMs);
    connect(&m_hoverTask, &QTimer::timeout, this, [this] { m_hint->setPresented(true); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The timer stops first, so a hint that is still pending cannot appear after the click.
        m_hoverTask.stop();
        m_hint->setPresented(false);
        m_updater.updater().checkForUpdates();
    });
}

bool UpdateIndicatorView::isHintShown() const
{
    return m_hint->isPresented();
}

void UpdateIndicatorView::handleHover(bool hovering)
{
    // Stopping before starting makes each new hover wait the full hintDelayMs, never a leftover
    // from an earlier one.
    m_hoverTask.stop();
    if (hovering)
        m_hoverTask.start();
    else
        m_hint->setPresented(false);
}

QJsonObject UpdateIndicatorView::state() const
{
    return { { QStringLiteral("symbol"), symbolName }, { QStringLiteral("version"), m_updater.availableVersion() },
        { QStringLiteral("hint"), isHintShown() } };
}

QSize UpdateIndicatorView::sizeHint() const
{
    return { iconItemLength, iconItemLength };
}

void UpdateIndicatorView::barChanged()
{
    m_hint->setEnvironment(m_flyouts());
}

void UpdateIndicatorView::paintContent(QPainter& painter)
{
    const QRect area(QPoint(0, 0), QSize(symbolSize, symbolSize));
    painter.drawPixmap(area.translated(rect().center() - area.center()),
        SymbolIcons::pixmap(symbolName, area.size(), brandBlue, devicePixelRatioF()));
}

void UpdateIndicatorView::enterEvent(QEnterEvent* event)
{
    TrayItemView::enterEvent(event);
    handleHover(true);
}

void UpdateIndicatorView::leaveEvent(QEvent* event)
{
    TrayItemView::leaveEvent(event);
    handleHover(false);
}

void UpdateIndicatorView::hideEvent(QHideEvent* event)
{
    // A hidden item must not have its hint pop up later from a timer that is still running.
    handleHover(false);
    TrayItemView::hideEvent(event);
}

std::unique_ptr<QWidget> UpdateIndicatorView::makeHint() const
{
    auto content = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(content.get());
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(3);
    auto* headline = new QLabel(tr("Update available"));
    QFont headlineFont = headline->font();
    headlineFont.setPixelSize(headlinePixels);
    headlineFont.setWeight(QFont::DemiBold);
    headline->setFont(headlineFont);
    headline->setObjectName(QStringLiteral("headline"));
    layout->addWidget(headline);
    QList<QWidget*> secondary;
    // Left out when the updater reports no version, so the hint then holds only the headline and
    // the caption.
    if (const QString version = m_updater.availableVersion(); !version.isEmpty()) {
        auto* versionLine = new PlainTextLabel(QStringLiteral("Pellux ") + version);
        versionLine->setObjectName(QStringLiteral("version"));
        layout->addWidget(versionLine);
        secondary.append(versionLine);
    }
    auto* caption = new QLabel(tr("Click to see what's new"));
    QFont captionFont = caption->font();
    captionFont.setPixelSize(captionPixels);
    caption->setFont(captionFont);
    caption->setObjectName(QStringLiteral("caption"));
    layout->addWidget(caption);
    secondary.append(caption);
    // Parented to the content, so it is deleted together with the hint.
    new SecondaryText(content.get(), secondary);
    // Ownership passes to the binding that asked for the content.
    return content;
}
