/*
 * Draws one shortcut's cell: its icon centred, or a dashed app symbol until an icon is known, over
 * a HoverHighlight. The name and icon come from ShortcutLooks, read once at construction and again
 * each time it reports arrived for this button's path. The context menu offers Remove, which
 * reaches removeRequested only after the menu has closed.
 */
#include "ShortcutButton.h"

#include "ShortcutLooks.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/PlainToolTip.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>

namespace {

constexpr double cellCornerRadius = 8.0;

} // namespace

ShortcutButton::ShortcutButton(MenuShortcut shortcut, ShortcutLooks& looks, QWidget* parent)
    : QAbstractButton(parent)
    , m_shortcut(std::move(shortcut))
    , m_looks(looks)
    , m_highlight(new HoverHighlight(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_highlight->setCornerRadius(cellCornerRadius);
    // Named by its file until the desktop's name for it is known.
    setName(QFileInfo(m_shortcut.id()).fileName());
    connect(&m_looks, &ShortcutLooks::arrived, this, [this](const QString& path) {
        // arrived is reported for every path, so each button reacts only to its own.
        if (path == m_shortcut.id())
            takeLook();
    });
    takeLook();
}

void ShortcutButton::setWindowsStyle(bool windowsStyle)
{
    m_highlight->setSquare(windowsStyle);
}

QSize ShortcutButton::sizeHint() const
{
    return { cellSide, cellSide };
}

void ShortcutButton::takeLook()
{
    // With no look yet, the file name and dashed symbol stay. An empty name keeps the current
    // name, but the icon is replaced either way.
    const std::optional<FileDescription> look = m_looks.look(m_shortcut.id());
    if (!look)
        return;
    if (!look->name.isEmpty())
        setName(look->name);
    m_icon = look->icon;
    update();
}

// Names come from the user's files: shown as they are, never as markup.
void ShortcutButton::setName(const QString& name)
{
    m_name = name;
    setToolTip(plainToolTip(name));
    setAccessibleName(name);
}

void ShortcutButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area(QPoint(0, 0), QSize(iconSide, iconSide));
    // The icon area is centred in the cell by the difference of the two centres.
    const QRect target = area.translated(rect().center() - area.center());
    if (hasIcon())
        painter.drawImage(target, m_icon);
    else
        painter.drawPixmap(target,
            SymbolIcons::pixmap(
                QStringLiteral("app.dashed"), target.size(), secondaryText(palette()), devicePixelRatioF()));
}

void ShortcutButton::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // After the menu has closed: the removal rebuilds the column, this button with it.
    connect(menu.addAction(tr("Remove")), &QAction::triggered, this, &ShortcutButton::removeRequested,
        Qt::QueuedConnection);
    menu.exec(event->globalPos());
}
