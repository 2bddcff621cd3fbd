/*
 * Sets up the list view both application lists share: the row delegate, no frame, focus, selection
 * or editing, per-pixel scrolling, hover tracking and no background fill. A click on an
 * application row becomes appClicked; header rows, which carry no app, give nothing. A left press
 * records the row and the point; once the pointer moves the platform's drag distance with the
 * button held, that row is dragged with the model's drag data and a snapshot of the row.
 */
#include "AppRowsView.h"

#include "AppIcons.h"
#include "AppRowDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

AppRowsView::AppRowsView(AppIcons& icons, int gap, QWidget* parent)
    : QListView(parent)
    , m_delegate(new AppRowDelegate(icons, gap, this))
{
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One wheel or arrow step scrolls half a row, 19 points.
    verticalScrollBar()->setSingleStep(AppRowDelegate::rowHeight / 2);
    setViewportMargins(padding, padding, padding, padding);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Loaded icons replace placeholders only when the rows are painted again.
    connect(&icons, &AppIcons::loaded, viewport(), qOverload<>(&QWidget::update));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const auto app = appOf(index))
            emit appClicked(*app);
    });
}

std::optional<InstalledApp> AppRowsView::appOf(const QModelIndex& index)
{
    const QVariant data = index.data(AppRowDelegate::AppRole);
    if (!data.isValid())
        return std::nullopt;
    return data.value<InstalledApp>();
}

void AppRowsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Kept as a persistent index; a model reset while the button is down leaves it invalid,
        // and then no drag starts.
        m_pressed = indexAt(event->position().toPoint());
        m_pressPosition = event->position().toPoint();
    }
    QListView::mousePressEvent(event);
}

void AppRowsView::mouseMoveEvent(QMouseEvent* event)
{
    const bool dragging = (event->buttons() & Qt::LeftButton) && m_pressed.isValid()
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging) {
        QListView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex index = m_pressed;
    // Cleared before the drag, so one press starts at most one drag.
    m_pressed = QPersistentModelIndex();
    startRowDrag(index);
}

void AppRowsView::startRowDrag(const QModelIndex& index)
{
    if (!appOf(index) || !model())
        return;
    QMimeData* data = model()->mimeData({ index });
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = visualRect(index);
    drag->setPixmap(viewport()->grab(rect));
    // The hot spot keeps the snapshot under the pointer at the same offset as the press inside the
    // row.
    drag->setHotSpot(m_pressPosition - rect.topLeft());
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
    // exec returns only when the drag ends; the view's interaction state is then set back to idle.
    setState(NoState);
}
