/*
 * Paints the rows of both application lists and gives their heights. sizeHint takes a fixed height
 * from the model's SizeHintRole when there is one, otherwise rowHeight, and adds the gap below.
 * paint reads the app, its indent and its highlight from the model's roles, fills a rounded wash,
 * then draws the icon, or a dashed placeholder, and the name cut to fit.
 */
#include "AppRowDelegate.h"

#include "AppIcons.h"
#include "core/models/InstalledApp.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int horizontalPadding = 8;
constexpr int iconTextSpacing = 8;
constexpr double selectedOpacity = 0.25;

// The keyboard highlight wins over the pointer; a transparent colour tells paint to skip the wash.
QColor washOf(const QStyleOptionViewItem& option, bool selected)
{
    if (selected)
        return withAlpha(option.palette.color(QPalette::Highlight), selectedOpacity);
    if (option.state & QStyle::State_MouseOver)
        return withAlpha(option.palette.color(QPalette::WindowText), HoverHighlight::hoveredOpacity);
    return Qt::transparent;
}

} // namespace

AppRowDelegate::AppRowDelegate(AppIcons& icons, int gap, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_icons(icons)
    , m_gap(gap)
{
}

QSize AppRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant fixed = index.data(Qt::SizeHintRole);
    const int height = fixed.isValid() ? fixed.toSize().height() : rowHeight;
    // Example: a result row is 38 + 1 = 39 points tall; a folder header in the grouped list is 28
    // + 2 = 30.
    return { option.rect.width(), height + m_gap };
}

void AppRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant appData = index.data(AppRole);
    // Header rows carry no AppRole and are left blank; their widgets cover them.
    if (!appData.isValid())
        return;
    const InstalledApp app = appData.value<InstalledApp>();
    const int indent = index.data(IndentRole).toInt();
    // The painted row is always rowHeight tall, so the gap below it stays unpainted, and members
    // start indent points further in.
    const QRect row(option.rect.x() + indent, option.rect.y(), option.rect.width() - indent, rowHeight);

    // The wash turns antialiasing on and the text sets font and pen, so the painter's state is
    // saved and restored around them.
    painter->save();
    if (const QColor wash = washOf(option, index.data(SelectedRole).toBool()); wash.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(row), cornerRadius, cornerRadius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(shape, wash);
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QRect iconRect(
        row.x() + horizontalPadding, row.y() + (rowHeight - AppIcons::side) / 2, AppIcons::side, AppIcons::side);
    QPixmap icon = m_icons.icon(app, ratio);
    if (icon.isNull())
        icon = SymbolIcons::pixmap(QStringLiteral("app.dashed"), iconRect.size(), secondaryText(option.palette), ratio);
    painter->drawPixmap(iconRect, icon);

    // right() is the last pixel inside the icon, hence the +1 before the spacing.
    const int textX = iconRect.right() + 1 + iconTextSpacing;
    // The text stops horizontalPadding short of the row's right edge, which is where the name is
    // cut off.
    const QRect textRect(textX, row.y(), row.right() - horizontalPadding - textX, rowHeight);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    const QString name = option.fontMetrics.elidedText(app.name, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
    painter->restore();
}
