/*
 * A clickable row in the overflow list, showing an application's icon and its elided name. Its
 * icon is requested asynchronously at construction; until it arrives, a dashed placeholder symbol
 * is drawn. A right-click emits menuRequested with the item and the global position.
 */
#include "OverflowRow.h"

#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QContextMenuEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int iconSide = 24;
constexpr int spacing = 8;
constexpr QMargins padding(6, 4, 6, 4);

} // namespace

OverflowRow::OverflowRow(
    const TaskbarItem& item, const AppIconView::IconRequest& requestIcon, bool square, QWidget* parent)
    : QAbstractButton(parent)
    , m_item(item)
{
    setFocusPolicy(Qt::NoFocus);
    (new HoverHighlight(this))->setSquare(square);
    if (requestIcon) {
        // Requests the icon at 24 px times the device pixel ratio, rounded up (a ratio of 1.5
        // gives 36). The callback stores the image and repaints.
        requestIcon(m_item, int(std::ceil(iconSide * devicePixelRatioF())), this, [this](const QImage& icon) {
            m_icon = icon;
            update();
        });
    }
}

QSize OverflowRow::sizeHint() const
{
    // For example, with a 16 px font the height is 4 + 24 + 4 = 32; the width is 6 + 24 + 8 + the
    // name's width + 6.
    return { padding.left() + iconSide + spacing + fontMetrics().horizontalAdvance(m_item.name) + padding.right(),
        padding.top() + std::max(iconSide, fontMetrics().height()) + padding.bottom() };
}

void OverflowRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect content = rect().marginsRemoved(padding);
    const QRect iconRect(content.left(), content.center().y() - iconSide / 2 + 1, iconSide, iconSide);
    if (!m_icon.isNull()) {
        // Scales the icon into the 24-by-24 box, keeping its aspect ratio, and centres it there.
        // For example, a 48x32 image becomes 24x16.
        const QSize fitted = m_icon.size().scaled(iconRect.size(), Qt::KeepAspectRatio);
        painter.drawImage(
            QRect(QPoint(0, 0), fitted).translated(iconRect.center() - QRect(QPoint(0, 0), fitted).center()), m_icon);
    } else {
        painter.drawPixmap(iconRect,
            SymbolIcons::pixmap(
                QStringLiteral("app.dashed"), iconRect.size(), secondaryText(palette()), devicePixelRatioF()));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // The text runs from the icon's right edge plus spacing to the content's right edge; a name
    // that does not fit is elided on the right.
    const QRect textRect(
        iconRect.right() + 1 + spacing, content.top(), content.right() - iconRect.right() - spacing, content.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(m_item.name, Qt::ElideRight, textRect.width()));
}

void OverflowRow::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(m_item, event->globalPos());
}
