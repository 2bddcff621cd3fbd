/*
 * Shows the rows of an AppListModel through AppRowsView with a 1-point gap between them. Whenever
 * the rows or the highlight change, the view scrolls so the highlighted row sits in the middle.
 * With no rows it paints a centred "No apps found" in place of the list.
 */
#include "AppListView.h"

#include "AppListModel.h"
#include "ui/windows/PanelPalette.h"

#include <QPainter>

namespace {

constexpr int rowGap = 1;

} // namespace

AppListView::AppListView(AppIcons& icons, QWidget* parent)
    : AppRowsView(icons, rowGap, parent)
    , m_model(new AppListModel(this))
{
    setModel(m_model);
    // Every row is alike: the view never asks each one for its size.
    setUniformItemSizes(true);
}

void AppListView::setApps(const QList<InstalledApp>& apps)
{
    m_model->setApps(apps);
    // New rows can leave the highlight off screen, so the view centres again after each change.
    centreOnSelection();
}

void AppListView::setSelectionIndex(int index)
{
    m_model->setSelectionIndex(index);
    centreOnSelection();
}

int AppListView::selectionIndex() const
{
    return m_model->selectionIndex();
}

void AppListView::centreOnSelection()
{
    const QModelIndex selected = m_model->index(m_model->selectionIndex());
    // An index past the rows, or any index with no rows, is invalid, and then the view does not
    // scroll.
    if (selected.isValid())
        scrollTo(selected, QAbstractItemView::PositionAtCenter);
}

void AppListView::paintEvent(QPaintEvent* event)
{
    // With no rows the base painting is skipped and only the message is drawn.
    if (m_model->rowCount() > 0) {
        AppRowsView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.setPen(secondaryText(palette()));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, tr("No apps found"));
}
