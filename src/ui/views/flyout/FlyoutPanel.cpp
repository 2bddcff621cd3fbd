/*
 * Builds the flyout's top-level window: a frameless, always-on-top tool window with a backdrop and
 * the content placed at the same frame. When the window is translucent and the style is rounded, a
 * cached shadow is painted in the margin around that frame. Style changes, shadow limits and
 * resizes all clear the cached shadow and place the children again, which also reports the new
 * input region in device pixels. Layout requests and focus loss are passed on as signals to the
 * controller.
 */
#include "FlyoutPanel.h"

#include "core/models/FlyoutStyle.h"
#include "core/models/PanelAppearance.h"
#include "ui/views/common/PreferredSize.h"
#include "ui/windows/BarBackdrop.h"
#include "ui/windows/PanelPalette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The shadow falls a little downwards, as from a light above the screen.
constexpr QMargins shadowRoom(14, 10, 14, 18);
// The rings start shadowDrop pixels below the content and grow one pixel per step up to
// shadowSteps; each adds shadowAlpha / shadowSteps of black.
constexpr int shadowDrop = 4;
constexpr int shadowSteps = 12;
constexpr double shadowAlpha = 0.28;

Qt::WindowFlags panelFlags(bool takesKey)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    // A panel that does not take keys is marked so the window system never gives it focus.
    if (!takesKey)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

} // namespace

FlyoutPanel::FlyoutPanel(bool takesKey, bool translucent)
    : QWidget(nullptr, panelFlags(takesKey))
    , m_takesKey(takesKey)
    , m_translucent(translucent)
    , m_backdrop(new BarBackdrop(translucent, this))
{
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    // The same choice as the flags: a keyless panel is shown without being activated.
    setAttribute(Qt::WA_ShowWithoutActivating, !takesKey);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, !takesKey);
    setWindowTitle(QStringLiteral("Pellux"));
}

void FlyoutPanel::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    // Old content is deleted later, since it may still be inside one of its own event handlers.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(contentFrame());
    content->show();
    // Keeps the backdrop beneath the content in stacking order.
    m_backdrop->lower();
}

QSize FlyoutPanel::contentSize() const
{
    return m_content ? preferredSize(*m_content) : QSize(0, 0);
}

QMargins FlyoutPanel::shadowMargins() const
{
    // There is no shadow room without translucency or for square styles.
    if (!m_translucent || !m_shadowed)
        return {};
    if (!m_shadowLimit)
        return shadowRoom;
    const QMargins& limit = *m_shadowLimit;
    // Each side is clamped to 0 up to shadowRoom, so a limit of (20, 0, 5, 30) gives (14, 0, 5,
    // 18).
    return { std::clamp(limit.left(), 0, shadowRoom.left()), std::clamp(limit.top(), 0, shadowRoom.top()),
        std::clamp(limit.right(), 0, shadowRoom.right()), std::clamp(limit.bottom(), 0, shadowRoom.bottom()) };
}

void FlyoutPanel::setShadowLimit(const QMargins& limit)
{
    if (m_shadowLimit == limit)
        return;
    m_shadowLimit = limit;
    // The shadow pixmap depends on the margins, so it is rebuilt at the next paint.
    m_shadow = QPixmap();
    placeChildren();
    update();
}

void FlyoutPanel::applyStyle(const FlyoutStyle& style)
{
    setPalette(panelPalette(PanelAppearance::resolve(style.tintHex, style.theme)));
    m_backdrop->setTint(style.tintHex, style.isTransparent);
    m_backdrop->setOpacity(style.opacity);
    m_backdrop->setCornerRadius(style.cornerRadius());
    // The outline is drawn only when the window is opaque and the style is rounded.
    m_backdrop->setOutlined(!m_translucent && !style.isSquare);
    m_shadowed = !style.isSquare;
    m_cornerRadius = style.cornerRadius();
    m_shadow = QPixmap();
    placeChildren();
    update();
}

bool FlyoutPanel::event(QEvent* event)
{
    // Posted here when the content, a child without a layout around it, changes its size hint.
    if (event->type() == QEvent::LayoutRequest)
        emit contentLayoutRequested();
    return QWidget::event(event);
}

void FlyoutPanel::resizeEvent(QResizeEvent* event)
{
    m_shadow = QPixmap();
    placeChildren();
    QWidget::resizeEvent(event);
}

void FlyoutPanel::placeChildren()
{
    const QRect frame = contentFrame();
    m_backdrop->setGeometry(frame);
    if (m_content)
        m_content->setGeometry(frame);
    const qreal scale = devicePixelRatioF();
    // Scaled to device pixels: at ratio 1.5, a frame at (14, 10) sized 200x100 becomes (21, 15)
    // sized 300x150.
    emit inputRegionChanged(
        QRect((QPointF(frame.topLeft()) * scale).toPoint(), (QSizeF(frame.size()) * scale).toSize()));
}

void FlyoutPanel::changeEvent(QEvent* event)
{
    // Only losing activation emits; gaining it passes through unreported.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        emit deactivated();
    QWidget::changeEvent(event);
}

void FlyoutPanel::paintEvent(QPaintEvent*)
{
    // Without shadow margins the backdrop and content cover the whole window, so nothing needs
    // painting here.
    if (shadowMargins().isNull())
        return;
    QPainter painter(this);
    // Source mode first clears the window to fully transparent; the shadow is then blended on top
    // of that.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(0, 0, shadow());
}

// Rings of growing size and falling strength around the content frame; made once per size.
QPixmap FlyoutPanel::shadow() const
{
    if (!m_shadow.isNull())
        return m_shadow;
    const qreal scale = devicePixelRatioF();
    // Sized in device pixels, so the rings stay sharp on high-DPI screens.
    QPixmap pixmap((QSizeF(size()) * scale).toSize());
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = QRectF(contentFrame()).translated(0, shadowDrop);
    // Drawn from the widest ring inwards, with each ring covering all the smaller ones. With 12
    // steps each ring adds int(255 * 0.28 / 12) = 5 of alpha, so the area nearest the frame gets
    // 12 layers.
    for (int step = shadowSteps; step >= 1; --step) {
        const double spread = step;
        QPainterPath ring;
        ring.addRoundedRect(
            base.adjusted(-spread, -spread, spread, spread), m_cornerRadius + spread, m_cornerRadius + spread);
        painter.fillPath(ring, QColor(0, 0, 0, int(255 * shadowAlpha / shadowSteps)));
    }
    // Nothing under the content itself, where a translucent backdrop would show it.
    QPainterPath inside;
    inside.addRoundedRect(QRectF(contentFrame()), m_cornerRadius, m_cornerRadius);
    // Clear mode punches the content's rounded rect out of the pixmap, leaving it fully
    // transparent there.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(inside, Qt::transparent);
    m_shadow = pixmap;
    return m_shadow;
}
