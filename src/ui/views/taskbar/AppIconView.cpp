/*
 * Draws one application button and runs its pointer behaviour. Each paint recomputes an
 * AppIconGeometry and draws the background, the icon with its label and badge, the running
 * indicator, then the active border. Two single-shot timers drive the flyouts: resting shows the
 * previews when the config allows, otherwise the name label, and leaving starts a close delay that
 * hovering the previews cancels. Both flyouts are made on their first show and reused afterwards.
 * Icons arrive asynchronously through the injected request, and a generation counter discards
 * stale answers.
 */
#include "AppIconView.h"

#include "ui/views/common/HoverAnimation.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/views/flyout/FlyoutBinding.h"
#include "ui/views/previews/WindowPreviewsView.h"
#include "ui/windows/PanelPalette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace {

constexpr double cornerRadius = 6;
// What a flyout keeps clear at the screen's edges, with its shadow.
constexpr int screenRoom = 64;
constexpr int labelPixelSize = 8;

QPainterPath buttonShape(const QRectF& rect, HighlightStyle style)
{
    QPainterPath path;
    if (style == HighlightStyle::Mac)
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
    else
        path.addRect(rect);
    return path;
}

} // namespace

AppIconView::AppIconView(
    const TaskbarItem& item, double size, const BarEnvironment& env, IconRequest requestIcon, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_size(size)
    , m_env(env)
    , m_requestIcon(std::move(requestIcon))
    , m_hoverAnimation(new HoverAnimation(this, [this](double amount) {
        // The animation reports each step's amount, from 0 when away to 1 when fully hovered, and
        // paintBackground scales the hover highlight by it.
        m_hoverAmount = amount;
        update();
    }))
{
    // Mouse tracking delivers moves without a pressed button, and drops are accepted so another
    // button can be dragged onto this one.
    setAttribute(Qt::WA_Hover);
    setAcceptDrops(true);
    setMouseTracking(true);
    m_hoverTimer.setSingleShot(true);
    // Coarse timers may fire 5 % (30 ms) early or late.
    m_hoverTimer.setTimerType(Qt::PreciseTimer);
    m_hoverTimer.setInterval(hoverDelayMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &AppIconView::hoverElapsed);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(closeDelayMs);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] { setPreviewShown(false); });
    applyFixedLength();
    loadIcon();
}

// The flyouts go first, while the button is still whole: closing one tells the button the pointer
// left it.
AppIconView::~AppIconView()
{
    delete m_previews;
    delete m_nameLabel;
}

void AppIconView::setItem(const TaskbarItem& item)
{
    if (item == m_item)
        return;
    // Only a change of URL or running state asks for a new icon; other changes just repaint.
    const bool iconMayChange = item.url != m_item.url || item.isRunning != m_item.isRunning;
    m_item = item;
    setToolTip(QString());
    if (iconMayChange)
        loadIcon();
    update();
}

void AppIconView::setIconSize(double size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    applyFixedLength();
    loadIcon();
    update();
}

void AppIconView::setEnvironment(const BarEnvironment& env)
{
    if (env == m_env)
        return;
    m_env = env;
    // A new environment can flip the bar's orientation, so the fixed axis is set again. The icon
    // is not fetched again, since its pixel size depends only on m_size.
    applyFixedLength();
    update();
}

void AppIconView::setFlyoutEnvironment(const FlyoutEnvironment& environment)
{
    m_flyoutEnvironment = environment;
    // Flyouts not made yet pick the new environment up from m_flyoutEnvironment when they are
    // created.
    for (FlyoutBinding* flyout : { m_nameLabel, m_previews })
        if (flyout)
            flyout->setEnvironment(environment);
}

void AppIconView::setDimmed(bool dimmed)
{
    if (dimmed != m_dimmed) {
        m_dimmed = dimmed;
        update();
    }
}

void AppIconView::setPreviewConfig(std::optional<WindowPreviewConfig> config)
{
    m_previewConfig = std::move(config);
    // Losing the config closes open previews at once instead of waiting for the close timer.
    if (!m_previewConfig) {
        m_closeTimer.stop();
        setPreviewShown(false);
    }
}

void AppIconView::setPreviewHovered(bool inside)
{
    // Entering the previews cancels a pending close; leaving them restarts the full close delay.
    if (inside)
        m_closeTimer.stop();
    else
        m_closeTimer.start();
}

void AppIconView::hoverElapsed()
{
    // The previews win only when the config has a shouldShow callback and it returns true;
    // otherwise the name label shows.
    if (m_previewConfig && m_previewConfig->shouldShow && m_previewConfig->shouldShow())
        setPreviewShown(true);
    else
        setNameLabelShown(true);
}

void AppIconView::setNameLabelShown(bool shown)
{
    emit nameLabelWanted(shown);
    // Listeners hear every request, but a hide before any label exists creates nothing; the
    // binding is made on the first show.
    if (!m_nameLabel && !shown)
        return;
    if (!m_nameLabel) {
        const FlyoutOptions options { false, true };
        m_nameLabel = new FlyoutBinding(this, m_flyoutEnvironment, options, [this] { return makeNameLabel(); });
    }
    m_nameLabel->setPresented(shown);
}

void AppIconView::setPreviewShown(bool shown)
{
    if (shown == m_previewShown)
        return;
    m_previewShown = shown;
    // Only one flyout shows at a time: showing the previews hides the name label.
    if (shown)
        setNameLabelShown(false);
    emit previewsWanted(shown);
    if (!m_previews && !shown)
        return;
    if (!m_previews) {
        const FlyoutOptions options { false, false };
        m_previews = new FlyoutBinding(this, m_flyoutEnvironment, options, [this] { return makePreviews(); });
        // A click elsewhere closes the previews without asking the button.
        connect(m_previews, &FlyoutBinding::presentedChanged, this, [this](bool presented) {
            if (!presented)
                m_previewShown = false;
        });
    }
    m_previews->setPresented(shown);
}

std::unique_ptr<QWidget> AppIconView::makeNameLabel() const
{
    auto label = std::make_unique<PlainTextLabel>(m_item.name);
    label->setContentsMargins(10, 6, 10, 6);
    return label;
}

// The previews live in a window of their own and may outlast the button by a moment.
std::unique_ptr<QWidget> AppIconView::makePreviews()
{
    // The hover callback holds a QPointer, so the previews' reports are dropped once the button is
    // gone.
    QPointer<AppIconView> self(this);
    const QRect area = m_flyoutEnvironment.screenArea;
    // The previews may span the screen along the bar less screenRoom; for example, a 1920-wide
    // area with a bottom bar allows 1856, and any area under 64 allows 0.
    const int length = isVertical(m_flyoutEnvironment.position) ? area.height() : area.width();
    return std::make_unique<WindowPreviewsView>(m_previewConfig.value_or(WindowPreviewConfig {}),
        m_flyoutEnvironment.position, m_flyoutEnvironment.style.isSquare, std::max(0, length - screenRoom),
        [self](bool inside) {
            if (self)
                self->setPreviewHovered(inside);
        });
}

bool AppIconView::hasSeveralWindows() const
{
    // The windows callback runs on each call; a missing config or callback counts as fewer than
    // two windows.
    return m_previewConfig && m_previewConfig->windows && m_previewConfig->windows().size() > 1;
}

AppIconGeometry AppIconView::currentGeometry() const
{
    return AppIconGeometry::compute(size(), m_size, m_env, { m_item.isRunning, m_item.isActive });
}

QSize AppIconView::sizeHint() const
{
    // A square of the icon size rounded up; for example, 40.2 gives 41.
    const int length = static_cast<int>(std::ceil(m_size));
    return { length, length };
}

void AppIconView::applyFixedLength()
{
    const int length = static_cast<int>(std::ceil(m_size));
    // Only the axis along the bar is fixed; the other is unbounded and expanding, so the button
    // fills the bar's thickness. The free axis's limits are reset first because the orientation
    // may have just flipped.
    if (m_env.isVertical()) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(length);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(length);
    }
    setSizePolicy(m_env.isVertical() ? QSizePolicy::Expanding : QSizePolicy::Fixed,
        m_env.isVertical() ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

// A newer request replaces an older one still under way, so a late answer cannot bring back an
// old picture.
void AppIconView::loadIcon()
{
    if (!m_requestIcon)
        return;
    const quint64 generation = ++m_iconGeneration;
    // The icon is asked for in device pixels; for example, size 40 at ratio 2 asks for 80.
    const int pixels = static_cast<int>(std::ceil(m_size * devicePixelRatioF()));
    m_requestIcon(m_item, pixels, this, [this, generation](const QImage& icon) {
        // A null image is ignored as well, so the last good picture, or the placeholder, stays.
        if (generation != m_iconGeneration || icon.isNull())
            return;
        m_icon = icon;
        update();
    });
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_dimmed)
        painter.setOpacity(0.4);
    // The order makes the border lie above the indicator, the indicator above the icon, and the
    // icon above the background.
    const AppIconGeometry g = currentGeometry();
    paintBackground(painter, g);
    paintIcon(painter, g);
    paintIndicator(painter, g);
    paintBorder(painter, g);
}

void AppIconView::paintBackground(QPainter& painter, const AppIconGeometry& g) const
{
    QColor fill;
    // Only the Background style fills for the active application; otherwise fill stays invalid and
    // nothing is filled.
    if (m_item.isActive && m_env.activeIndicator == ActiveIndicatorStyle::Background)
        fill = withAlpha(palette().color(QPalette::Highlight), 0.22);
    if (fill.isValid())
        painter.fillPath(buttonShape(g.button, m_env.highlightStyle), fill);
    // The highlight's opacity is hoveredOpacity times the animated amount, so at 0 it leaves no
    // trace.
    HoverHighlight::paint(painter, g.button, palette().color(QPalette::WindowText),
        HoverHighlight::hoveredOpacity * m_hoverAmount, m_env.highlightStyle != HighlightStyle::Mac);
}

void AppIconView::paintIcon(QPainter& painter, const AppIconGeometry& g) const
{
    if (!m_icon.isNull()) {
        painter.drawImage(g.icon, m_icon);
    } else {
        const QColor secondary = secondaryText(palette());
        painter.drawPixmap(g.icon.toRect(),
            SymbolIcons::pixmap(QStringLiteral("app.dashed"), g.icon.size().toSize(), secondary, devicePixelRatioF()));
    }
    // A label rectangle exists only when labels are on, and the name is cut with an ellipsis to
    // fit its width.
    if (!g.label.isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(labelPixelSize);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        const QString text = QFontMetrics(font).elidedText(m_item.name, Qt::ElideRight, int(g.label.width()));
        painter.drawText(g.label, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    if (m_item.badge && !m_item.badge->isEmpty())
        paintBadge(painter, g);
}

void AppIconView::paintBadge(QPainter& painter, const AppIconGeometry& g) const
{
    QFont font = this->font();
    font.setPixelSize(std::max(1, int(std::lround(g.badgeFontSize))));
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QSizeF text(metrics.horizontalAdvance(*m_item.badge), metrics.height());
    // The capsule is at least as wide as it is tall, so a one-character badge is round; longer
    // text gets 3 points on each side.
    const QSizeF capsule(std::max(text.width() + 6, text.height() + 1), text.height() + 1);
    // The offset moves the capsule's top-right corner to the right of and above the icon's; for
    // example, size 40 gives 4.8 right and 3.2 up.
    const QPointF topRight = g.icon.topRight() + QPointF(g.badgeOffset.x(), -g.badgeOffset.y());
    const QRectF rect(topRight.x() - capsule.width(), topRight.y(), capsule.width(), capsule.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0x3b, 0x30));
    painter.drawRoundedRect(rect, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, *m_item.badge);
}

void AppIconView::paintIndicator(QPainter& painter, const AppIconGeometry& g) const
{
    if (g.indicator.isEmpty())
        return;
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor secondary = withAlpha(palette().color(QPalette::WindowText), 0.5 * 0.7);
    painter.setPen(Qt::NoPen);
    // The kind is asked again, because the rectangle alone does not tell a dot from a bar.
    if (AppIconGeometry::indicatorFor(m_env, { m_item.isRunning, m_item.isActive })
        == AppIconGeometry::Indicator::Dot) {
        painter.setBrush(secondary);
        painter.drawEllipse(g.indicator);
        return;
    }
    painter.setBrush(m_item.isActive ? accent : secondary);
    painter.drawRoundedRect(g.indicator, 1, 1);
}

void AppIconView::paintBorder(QPainter& painter, const AppIconGeometry& g) const
{
    if (!m_item.isActive || m_env.activeIndicator != ActiveIndicatorStyle::Border)
        return;
    constexpr double lineWidth = 1.5;
    painter.setPen(QPen(palette().color(QPalette::Highlight), lineWidth));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset by half the pen width, so the whole stroke stays inside the button.
    painter.drawPath(buttonShape(
        g.button.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2), m_env.highlightStyle));
}

void AppIconView::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    m_hoverAnimation->animateTo(m_hoverAmount, 1.0);
    // Coming back in cancels a pending close, so sweeping back over the button keeps the previews
    // open.
    m_closeTimer.stop();
    // Asking early lets the background checks for closed windows finish before the previews open.
    if (m_previewConfig && m_previewConfig->windows)
        m_previewConfig->windows();
    // Restarting the single-shot timer on each entry means a flyout needs a full rest of
    // hoverDelayMs.
    m_hoverTimer.start();
}

void AppIconView::leaveEvent(QEvent*)
{
    m_hovered = false;
    m_hoverAnimation->animateTo(m_hoverAmount, 0.0);
    m_hoverTimer.stop();
    // The name label goes at once; the previews go only after the close delay, and only while
    // there is a config.
    setNameLabelShown(false);
    if (m_previewConfig)
        m_closeTimer.start();
}

void AppIconView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPosition = event->position().toPoint();
    }
}

void AppIconView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves shorter than the drag distance, measured as Manhattan length, still count as a
    // possible click.
    if (!m_pressed
        || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Clearing m_pressed here means the release after the drag is never taken for a click.
    m_pressed = false;
    m_hoverTimer.stop();
    setNameLabelShown(false);
    emit dragStarted(m_item);
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The drag carries only the bundle ID as text, which dropEvent on the target button reads
    // back.
    mime->setText(m_item.bundleID);
    drag->setMimeData(mime);
    const QRect iconRect = currentGeometry().icon.toRect();
    drag->setPixmap(grab(iconRect));
    // The hot spot keeps the picture under the pointer at the point where it was grabbed.
    drag->setHotSpot(m_pressPosition - iconRect.topLeft());
    drag->exec(Qt::MoveAction);
}

void AppIconView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press that began here, was not turned into a drag, and ends with the
    // release inside the widget.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!click)
        return;
    m_hoverTimer.stop();
    setNameLabelShown(false);
    // With fewer than two windows the click activates the application; with more it toggles the
    // previews, after cancelling any pending close.
    if (!hasSeveralWindows()) {
        setPreviewShown(false);
        emit activated(m_item);
        return;
    }
    m_closeTimer.stop();
    setPreviewShown(!m_previewShown);
}

void AppIconView::contextMenuEvent(QContextMenuEvent* event)
{
    m_hoverTimer.stop();
    setNameLabelShown(false);
    emit menuRequested(m_item, event->globalPos());
}

void AppIconView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only text drags from within this application are accepted, since event->source() is null for
    // drags from other programs.
    if (event->mimeData()->hasText() && event->source())
        event->acceptProposedAction();
}

void AppIconView::dropEvent(QDropEvent* event)
{
    // Reports which bundle ID landed on which item, leaving the reordering to listeners.
    emit dropped(event->mimeData()->text(), m_item);
    event->acceptProposedAction();
}
