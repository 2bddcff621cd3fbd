/*
 * Paints a grid symbol and an optional label, centred as one block inside the inset content area,
 * over a hover highlight. HoverAnimation feeds m_hoverAmount, which scales the highlight's
 * opacity. The size hint comes from fixed constants, the label's width and the insets.
 * setEnvironment replaces the insets and reapplies the orientation-dependent size policy.
 */
#include "StartButton.h"

#include "ui/views/common/HoverAnimation.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/SymbolIcons.h"

#include <QPainter>

namespace {

constexpr int symbolSize = 20;
constexpr int spacing = 6;
constexpr int sidePadding = 10;

} // namespace

StartButton::StartButton(
    const QString& label, const QMargins& contentInsets, const BarEnvironment& env, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_insets(contentInsets)
    , m_env(env)
    , m_hoverAnimation(new HoverAnimation(this, [this](double amount) {
        // Each animation step stores the current amount and repaints.
        m_hoverAmount = amount;
        update();
    }))
{
    setToolTip(QStringLiteral("Open menu"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    fillBarThickness();
}

void StartButton::setLabel(const QString& label)
{
    // An unchanged label skips the geometry update and the repaint.
    if (label == m_label)
        return;
    m_label = label;
    updateGeometry();
    update();
}

void StartButton::setEnvironment(const BarEnvironment& env, const QMargins& contentInsets)
{
    m_env = env;
    m_insets = contentInsets;
    fillBarThickness();
    updateGeometry();
    update();
}

QSize StartButton::sizeHint() const
{
    // For example, with no label and insets of 12 on the left and right, the hint is 20 + 20 + 24
    // = 64 wide and 20 tall. A 40 px label adds 6 + 40, giving 110.
    const int labelWidth = m_label.isEmpty() ? 0 : spacing + fontMetrics().horizontalAdvance(m_label);
    return { sidePadding * 2 + symbolSize + labelWidth + m_insets.left() + m_insets.right(),
        symbolSize + m_insets.top() + m_insets.bottom() };
}

void StartButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.6);
    // Highlight strength follows the animated amount; corners are square for any style other than
    // Mac.
    HoverHighlight::paint(painter, QRectF(rect()), palette().color(QPalette::WindowText),
        HoverHighlight::hoveredOpacity * m_hoverAmount, m_env.highlightStyle != HighlightStyle::Mac);
    const QRect content = rect().marginsRemoved(m_insets);
    const int labelWidth = m_label.isEmpty() ? 0 : spacing + fontMetrics().horizontalAdvance(m_label);
    const int contentWidth = symbolSize + labelWidth;
    // The symbol starts half the block's width left of the content centre, so that symbol and
    // label together sit centred, shifted by 1 px.
    const QPoint symbolTopLeft(content.center().x() - contentWidth / 2 + 1, content.center().y() - symbolSize / 2 + 1);
    const QColor text = palette().color(QPalette::WindowText);
    painter.drawPixmap(symbolTopLeft,
        SymbolIcons::pixmap(QStringLiteral("square.grid.2x2"), { symbolSize, symbolSize }, text, devicePixelRatioF()));
    if (!m_label.isEmpty()) {
        painter.setPen(text);
        painter.drawText(QRect(symbolTopLeft.x() + symbolSize + spacing, content.top(), labelWidth, content.height()),
            Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }
}

void StartButton::enterEvent(QEnterEvent*)
{
    // Animates from the current amount, so leaving mid-fade reverses from wherever the fade had
    // reached.
    m_hoverAnimation->animateTo(m_hoverAmount, 1.0);
}

void StartButton::leaveEvent(QEvent*)
{
    m_hoverAnimation->animateTo(m_hoverAmount, 0.0);
}

// Its length is its own; across the bar it takes all there is.
void StartButton::fillBarThickness()
{
    // On a vertical bar it expands horizontally and keeps its own height; on a horizontal bar the
    // reverse.
    setSizePolicy(m_env.isVertical() ? QSizePolicy::Expanding : QSizePolicy::Fixed,
        m_env.isVertical() ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}
