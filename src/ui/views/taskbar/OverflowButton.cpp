/*
 * A chevron button that toggles a flyout listing the applications that did not fit. The
 * FlyoutBinding handles presenting the list and calls makeList to build its content from m_items.
 * setItems, and a change between square and rounded style, ask the binding to rebuild that
 * content. Clicking a row closes the list and emits itemOpened; a row's context menu is forwarded
 * as menuRequested.
 */
#include "OverflowButton.h"

#include "OverflowRow.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/views/flyout/FlyoutBinding.h"
#include "ui/views/flyout/FlyoutScrollView.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

OverflowButton::OverflowButton(
    double size, const AppIconView::IconRequest& requestIcon, const FlyoutEnvironment& environment, QWidget* parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_requestIcon(requestIcon)
    , m_square(environment.style.isSquare)
{
    setToolTip(QStringLiteral("More apps"));
    setFocusPolicy(Qt::NoFocus);
    new HoverHighlight(this);
    m_binding = new FlyoutBinding(this, environment, FlyoutOptions {}, [this] { return makeList(); });
    // Each click flips the list between shown and hidden.
    connect(this, &QAbstractButton::clicked, this, [this] { m_binding->setPresented(!m_binding->isPresented()); });
}

void OverflowButton::setItems(const QList<TaskbarItem>& items)
{
    if (items == m_items)
        return;
    m_items = items;
    m_binding->refreshContent();
}

void OverflowButton::setIconSize(double size, bool vertical)
{
    // m_vertical starts empty, so the first call always applies, even when the size matches.
    if (size == m_size && vertical == m_vertical)
        return;
    m_size = size;
    m_vertical = vertical;
    // Fixes only the length along the bar, rounded up. For example, 31.2 becomes 32 px wide on a
    // horizontal bar; the other dimension is left free.
    const int side = static_cast<int>(std::ceil(size));
    if (vertical)
        setFixedHeight(side);
    else
        setFixedWidth(side);
    update();
}

void OverflowButton::setEnvironment(const FlyoutEnvironment& environment)
{
    m_binding->setEnvironment(environment);
    // Rows receive the square flag only when they are built, so a style flip needs fresh content.
    if (environment.style.isSquare != m_square) {
        m_square = environment.style.isSquare;
        m_binding->refreshContent();
    }
}

void OverflowButton::hideEvent(QHideEvent* event)
{
    m_binding->setPresented(false);
    QAbstractButton::hideEvent(event);
}

bool OverflowButton::isListShown() const
{
    return m_binding->isPresented();
}

QSize OverflowButton::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    return { side, side };
}

void OverflowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.setOpacity(0.6);
    // At least 8 px, otherwise 45% of the icon size. For example, 40 gives 18, while 12 gives 5,
    // which is raised to 8.
    const int symbol = std::max(8, static_cast<int>(m_size * 0.45));
    const QRect area(rect().center().x() - symbol / 2 + 1, rect().center().y() - symbol / 2 + 1, symbol, symbol);
    painter.drawPixmap(area,
        SymbolIcons::pixmap(
            QStringLiteral("chevron.up"), area.size(), palette().color(QPalette::WindowText), devicePixelRatioF()));
}

std::unique_ptr<QWidget> OverflowButton::makeList()
{
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    for (const TaskbarItem& item : std::as_const(m_items)) {
        auto* row = new OverflowRow(item, m_requestIcon, m_square);
        connect(row, &QAbstractButton::clicked, this, [this, item] {
            m_binding->setPresented(false);
            emit itemOpened(item);
        });
        connect(row, &OverflowRow::menuRequested, this, &OverflowButton::menuRequested);
        layout->addWidget(row);
    }
    // Rows and scroll view share a fixed width; the scroll view is given listMaxHeight for its
    // height.
    rows->setFixedWidth(listWidth);
    auto list = std::make_unique<FlyoutScrollView>(listMaxHeight, rows);
    list->setFixedWidth(listWidth);
    // The QPointer tracks the most recently built list and turns null once that widget is
    // destroyed.
    m_list = list.get();
    return list;
}
