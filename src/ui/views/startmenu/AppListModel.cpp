/*
 * A flat list of installed applications for the start menu, giving each row's name, its whole
 * InstalledApp and whether it is the selected row through AppRowDelegate's roles. Selection is a
 * single row index kept here, and a drag carries the first dragged row.
 */
#include "AppListModel.h"

#include "AppRowDelegate.h"
#include "AppRowDrag.h"

void AppListModel::setApps(const QList<InstalledApp>& apps)
{
    // A reset is used because the whole list is replaced at once.
    beginResetModel();
    m_apps = apps;
    endResetModel();
}

void AppListModel::setSelectionIndex(int index)
{
    const int previous = m_selection;
    m_selection = index;
    // Both the old and the new row repaint; an index outside the list, such as -1, is skipped, so
    // moving from 3 to 4 signals row 3, then row 4.
    for (const int row : { previous, index })
        if (row >= 0 && row < m_apps.size())
            emit dataChanged(this->index(row), this->index(row), { AppRowDelegate::SelectedRole });
}

int AppListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, as a flat list needs.
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant AppListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_apps.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_apps[index.row()].name;
    case AppRowDelegate::AppRole:
        return QVariant::fromValue(m_apps[index.row()]);
    case AppRowDelegate::SelectedRole:
        return index.row() == m_selection;
    default:
        return {};
    }
}

Qt::ItemFlags AppListModel::flags(const QModelIndex& index) const
{
    // Rows are enabled and draggable but not selectable; the selection lives in m_selection
    // instead.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QMimeData* AppListModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index is used, and an empty or out-of-range one gives no drag data.
    if (indexes.isEmpty() || !indexes.first().isValid() || indexes.first().row() >= m_apps.size())
        return nullptr;
    return AppRowDrag::mimeData(m_apps[indexes.first().row()], false);
}
