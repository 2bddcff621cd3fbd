/*
 * setContent flattens folders and applications into one row list: for each folder a header row
 * followed, when it is open, by its members, then a single "Apps" header and the applications in
 * no folder, split as AppFolders::grouping gives them. At the same time m_headerRows records the
 * row of each header, so sectionRows and appsHeaderRow are answered without a scan. data gives
 * application rows their app, name and indent, and header rows only a fixed height; only
 * application rows can be dragged.
 */
#include "GroupedAppListModel.h"

#include "AppRowDelegate.h"
#include "AppRowDrag.h"
#include "core/features/startmenu/AppFolders.h"

#include <QSize>

void GroupedAppListModel::setContent(const QList<InstalledApp>& apps, const QList<AppFolder>& folders)
{
    // The grouping is worked out before the reset starts, so the model is only in its reset state
    // while the rows are rebuilt.
    const AppFolders::Grouping grouping = AppFolders::grouping(apps, folders);
    beginResetModel();
    m_folders = folders;
    m_rows.clear();
    m_rows.reserve(folders.size() + 1 + apps.size());
    m_headerRows.clear();
    for (int folder = 0; folder < folders.size(); ++folder) {
        m_headerRows.append(int(m_rows.size()));
        m_rows.append({ Kind::FolderHeader, folder, {} });
        if (folders[folder].isExpanded)
            for (const InstalledApp& app : grouping.members[folder])
                m_rows.append({ Kind::Member, folder, app });
    }
    // The "Apps" header's row is stored last, which makes m_headerRows[folder + 1] the next
    // header's row even for the last folder.
    m_headerRows.append(int(m_rows.size()));
    m_rows.append({ Kind::AppsHeader, -1, {} });
    for (const InstalledApp& app : grouping.ungrouped)
        m_rows.append({ Kind::Ungrouped, -1, app });
    endResetModel();
}

std::optional<int> GroupedAppListModel::folderAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].folder < 0)
        return std::nullopt;
    return m_rows[row].folder;
}

std::pair<int, int> GroupedAppListModel::sectionRows(int folder) const
{
    if (folder < 0 || folder >= m_folders.size())
        return { -1, -1 };
    // Example: folder 0 open with two members and folder 1 closed give rows 0 header, 1–2 members,
    // 3 header, 4 "Apps", so m_headerRows is [0, 3, 4]; section 0 is (0, 2), section 1 is (3, 3).
    return { m_headerRows[folder], m_headerRows[folder + 1] - 1 };
}

int GroupedAppListModel::appsHeaderRow() const
{
    // After any setContent the list holds at least the "Apps" header; it is empty only before the
    // first one.
    return m_headerRows.isEmpty() ? -1 : m_headerRows.last();
}

int GroupedAppListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GroupedAppListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    const bool isApp = row.kind == Kind::Member || row.kind == Kind::Ungrouped;
    switch (role) {
    case Qt::DisplayRole:
        return isApp ? row.app.name : QVariant();
    case Qt::SizeHintRole:
        if (row.kind == Kind::FolderHeader)
            return QSize(0, folderHeaderHeight);
        // Application rows return no size, so the delegate falls back to its own rowHeight.
        return row.kind == Kind::AppsHeader ? QVariant(QSize(0, appsHeaderHeight)) : QVariant();
    case AppRowDelegate::AppRole:
        return isApp ? QVariant::fromValue(row.app) : QVariant();
    case AppRowDelegate::IndentRole:
        // Only folder members are shifted in, by 12 points.
        return row.kind == Kind::Member ? memberIndent : 0;
    default:
        return {};
    }
}

Qt::ItemFlags GroupedAppListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    const Kind kind = m_rows[index.row()].kind;
    const bool isApp = kind == Kind::Member || kind == Kind::Ungrouped;
    return isApp ? Qt::ItemIsEnabled | Qt::ItemIsDragEnabled : Qt::ItemIsEnabled;
}

QMimeData* GroupedAppListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid() || indexes.first().row() >= m_rows.size())
        return nullptr;
    const Row& row = m_rows[indexes.first().row()];
    if (row.kind != Kind::Member && row.kind != Kind::Ungrouped)
        return nullptr;
    // Rows dragged from here also carry the application id as text, which is what a drop on a
    // folder reads.
    return AppRowDrag::mimeData(row.app, true);
}
