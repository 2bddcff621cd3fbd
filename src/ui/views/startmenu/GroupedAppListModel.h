#pragma once

#include "core/models/AppFolder.h"
#include "core/models/InstalledApp.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The grouped list as rows: each folder's header and, when it is open, its members; then the
// "Apps" header and every application in no folder.
class GroupedAppListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { FolderHeader, Member, AppsHeader, Ungrouped };

    static constexpr int folderHeaderHeight = 28;
    static constexpr int appsHeaderHeight = 26;
    static constexpr int memberIndent = 12;

    using QAbstractListModel::QAbstractListModel;

    void setContent(const QList<InstalledApp>& apps, const QList<AppFolder>& folders);

    Kind kindAt(int row) const { return m_rows[row].kind; }
    // The folder a row belongs to (its header or a member), by index in the folder list; none in the
    // "Apps" section.
    std::optional<int> folderAt(int row) const;
    const QList<AppFolder>& folders() const { return m_folders; }
    // First and last row of the folder's section.
    std::pair<int, int> sectionRows(int folder) const;
    int appsHeaderRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    struct Row {
        Kind kind;
        int folder = -1;
        InstalledApp app;
    };

    QList<Row> m_rows;
    QList<AppFolder> m_folders;
    // Each folder's header row, then the "Apps" header row.
    QList<int> m_headerRows;
};
