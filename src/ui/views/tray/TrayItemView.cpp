/*
 * Base of every tray control: a hover-aware button that paints a fading highlight, scales the
 * painter, and then lets the subclass draw. The highlight amount is animated between 0 and 1 on
 * enter and leave, with a repaint on each step. Each bar preference named in the constructor
 * queues followBar. followBar resets the size policy, tells the subclass through barChanged, and
 * then asks for a new layout and a repaint.
 */
#include "TrayItemView.h"

#include "core/models/FlyoutPlacement.h"
#include "core/services/PreferencesStore.h"
#include "ui/views/common/HoverAnimation.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/HoverScale.h"

#include <QPainter>
#include <QScreen>

TrayItemView::TrayItemView(PreferencesStore& preferences, double hoverScale, QWidget* parent)
    : QAbstractButton(parent)
    , m_preferences(preferences)
    , m_scale(new HoverScale(this, hoverScale))
    , m_highlightAnimation(new HoverAnimation(this, [this](double amount) {
        m_highlight = amount;
        update();
    }))
{
    // The item never takes keyboard focus, by click or by tab.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    fillBarThickness();
    // Queued, as the bar itself rearranges: the reaction never runs inside the assignment.
    const auto follow = [this](auto changed) {
        m_preferences.afterStored(
            changed, this, [this] { followBar(); }, Qt::QueuedConnection);
    };
    follow(&PreferencesStore::positionChanged);
    follow(&PreferencesStore::highlightStyleChanged);
    follow(&PreferencesStore::panelTintHexChanged);
    follow(&PreferencesStore::themeChanged);
    follow(&PreferencesStore::transparencyEnabledChanged);
    follow(&PreferencesStore::panelOpacityChanged);
    follow(&PreferencesStore::panelBlurRadiusChanged);
    follow(&PreferencesStore::menuWindowStyleChanged);
}

bool TrayItemView::isVertical() const
{
    return ::isVertical(m_preferences.position());
}

void TrayItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight's opacity is hoveredOpacity times m_highlight, so it is invisible at 0 and
    // full at 1.
    HoverHighlight::paint(painter, QRectF(rect()), palette().color(QPalette::WindowText),
        HoverHighlight::hoveredOpacity * m_highlight, m_preferences.highlightStyle() != HighlightStyle::Mac);
    // Scaled only after the highlight is drawn, so the content grows on hover while the highlight
    // keeps the item's rect.
    m_scale->apply(painter, QRectF(rect()));
    paintContent(painter);
}

void TrayItemView::enterEvent(QEnterEvent*)
{
    // Animates from the current amount, so leaving in the middle of a fade-in turns back from
    // wherever it reached.
    m_highlightAnimation->animateTo(m_highlight, 1.0);
}

void TrayItemView::leaveEvent(QEvent*)
{
    m_highlightAnimation->animateTo(m_highlight, 0.0);
}

void TrayItemView::followBar()
{
    fillBarThickness();
    barChanged();
    updateGeometry();
    update();
}

// Its length is its own; across the bar it takes all there is.
void TrayItemView::fillBarThickness()
{
    const bool vertical = isVertical();
    setSizePolicy(
        vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed, vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

QPoint TrayItemView::menuPosition(const QSize& menuSize, const FlyoutEnvironment& environment) const
{
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    QRect screen = environment.screenArea;
    // An environment without a screen area falls back to the item's own screen; with neither, the
    // area stays empty.
    if (screen.isEmpty() && this->screen())
        screen = this->screen()->geometry();
    // The window's geometry stands for the bar, and only the top left of the computed frame is
    // used.
    return FlyoutPlacement::frame(anchor, window()->geometry(), menuSize, environment.position, screen).topLeft();
}
