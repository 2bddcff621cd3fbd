#pragma once

#include "AppRowsView.h"
#include "core/models/AppFolder.h"

#include <QPointer>

#include <optional>

class AppsSectionHeader;
class FolderHeader;
class GroupedAppListModel;
class PreferencesStore;

// The list shown while nothing is typed: the user's folders, each a collapsible group in its own
// order, then "Apps" with every application in no folder. Rows are dragged onto a folder or onto
// "Apps", or moved from their context menu; every change of the folders is stored at once.
class GroupedAppListView : public AppRowsView {
    Q_OBJECT
public:
    // The folders are read from and written to `preferences`, which outlives the view.
    GroupedAppListView(AppIcons& icons, PreferencesStore& preferences, QWidget* parent = nullptr);

    void setApps(const QList<InstalledApp>& apps);

    GroupedAppListModel* groupedModel() const { return m_model; }
    FolderHeader* folderHeader(int folder) const;
    AppsSectionHeader* appsHeader() const;
    // The folder a drag over the list would drop into, by index; none over "Apps" or when no drag
    // is over the list.
    std::optional<int> dropTarget() const { return m_dropTarget; }
    // The context menu of the application row at `row`, filled as the user gets it.
    void fillRowMenu(QMenu& menu, int row);

signals:
    // A folder's name was committed with Return or "Done": the search field may take the keys back.
    void folderEditingEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuild();
    void makeHeaders();
    void storeFolders(const QList<AppFolder>& folders);
    void moveApp(const QString& bundleID, const std::optional<QString>& folderID);
    std::optional<int> folderUnder(const QPoint& position) const;
    void setDropTarget(std::optional<int> folder);
    void scrollNearEdge(const QPoint& position);

    PreferencesStore& m_preferences;
    GroupedAppListModel* m_model;
    QList<InstalledApp> m_apps;
    QList<QPointer<FolderHeader>> m_folderHeaders;
    QPointer<AppsSectionHeader> m_appsHeader;
    std::optional<int> m_dropTarget;
};
