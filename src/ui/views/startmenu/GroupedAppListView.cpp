/*
 * Shows the applications grouped into the folders kept in PreferencesStore and lets the user
 * change those folders from the list. A rebuild, after setApps or when the store reports
 * appFoldersChanged, refills GroupedAppListModel and lays a FolderHeader over each folder's header
 * row and an AppsSectionHeader over the "Apps" row. Each edit, whether toggling, renaming,
 * deleting, adding a folder or moving an application by menu or by drop, builds a new folder list
 * from the stored one with AppFolders and stores it; the view itself only rebuilds on the store's
 * notice. During a drag that carries plain text, the folder section under the pointer is
 * highlighted and the view scrolls near its top and bottom edges.
 */
#include "GroupedAppListView.h"

#include "AppRowDrag.h"
#include "AppsSectionHeader.h"
#include "FolderHeader.h"
#include "GroupedAppListModel.h"
#include "core/features/startmenu/AppFolders.h"
#include "core/services/PreferencesStore.h"
#include "ui/windows/PanelPalette.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

constexpr int rowGap = 2;
constexpr double dropTargetOpacity = 0.18;
constexpr double sectionRadius = 6.0;
constexpr int edgeScrollBand = 24;
constexpr int edgeScrollStep = 12;

// Menu entries show a folder's name as it is: an ampersand is no shortcut marker.
QString menuText(QString name)
{
    // Example: "Work & Play" becomes "Work && Play", which the menu shows as "Work & Play".
    return name.replace(u'&', QStringLiteral("&&"));
}

} // namespace

GroupedAppListView::GroupedAppListView(AppIcons& icons, PreferencesStore& preferences, QWidget* parent)
    : AppRowsView(icons, rowGap, parent)
    , m_preferences(preferences)
    , m_model(new GroupedAppListModel(this))
{
    setModel(m_model);
    setAcceptDrops(true);
    // Drag events reach the viewport, so it has to accept drops as well as the view.
    viewport()->setAcceptDrops(true);
    m_preferences.afterStored(&PreferencesStore::appFoldersChanged, this, [this] { rebuild(); });
    // The first build has no applications yet: only the folder headers and the "Apps" header until
    // setApps.
    rebuild();
}

void GroupedAppListView::setApps(const QList<InstalledApp>& apps)
{
    m_apps = apps;
    rebuild();
}

FolderHeader* GroupedAppListView::folderHeader(int folder) const
{
    return folder >= 0 && folder < m_folderHeaders.size() ? m_folderHeaders[folder].data() : nullptr;
}

AppsSectionHeader* GroupedAppListView::appsHeader() const
{
    return m_appsHeader;
}

// Editing state and drop highlights belong to the rows shown: a rebuilt list starts without them.
void GroupedAppListView::rebuild()
{
    // The row indexes of the old highlight need not match the rebuilt rows, so the highlight is
    // dropped.
    m_dropTarget.reset();
    m_model->setContent(m_apps, m_preferences.appFolders());
    makeHeaders();
}

void GroupedAppListView::makeHeaders()
{
    m_folderHeaders.clear();
    const QList<AppFolder>& folders = m_model->folders();
    for (int folder = 0; folder < folders.size(); ++folder) {
        // Each header is built from the model's copy of the folder, so it shows the state of this
        // rebuild.
        auto* header = new FolderHeader(folders[folder]);
        // The folder is captured by id, not by index, so each edit finds it in whatever list is
        // stored at that moment.
        const QString id = folders[folder].id;
        // Queued: the header may be showing its context menu, and the rebuild that follows replaces it.
        connect(
            header, &FolderHeader::toggleRequested, this,
            [this, id] { storeFolders(AppFolders::togglingExpanded(m_preferences.appFolders(), id)); },
            Qt::QueuedConnection);
        connect(
            header, &FolderHeader::deleteRequested, this,
            [this, id] { storeFolders(AppFolders::removing(m_preferences.appFolders(), id)); }, Qt::QueuedConnection);
        connect(
            header, &FolderHeader::renameCommitted, this,
            [this, id](const QString& draft, bool hadFocus) {
                storeFolders(AppFolders::renaming(m_preferences.appFolders(), id, draft));
                // Focus goes back to the search field only when the rename ended with the name
                // field still holding the keys.
                if (hadFocus)
                    emit folderEditingEnded();
            },
            Qt::QueuedConnection);
        // The header covers the first row of its section, which is the folder's header row.
        setIndexWidget(m_model->index(m_model->sectionRows(folder).first), header);
        m_folderHeaders.append(header);
    }
    auto* apps = new AppsSectionHeader;
    connect(
        apps, &AppsSectionHeader::newFolderRequested, this,
        [this] {
            QList<AppFolder> folders = m_preferences.appFolders();
            folders.append(AppFolders::newFolder());
            storeFolders(folders);
        },
        Qt::QueuedConnection);
    // The "Apps" header covers the last header row.
    setIndexWidget(m_model->index(m_model->appsHeaderRow()), apps);
    m_appsHeader = apps;
}

void GroupedAppListView::storeFolders(const QList<AppFolder>& folders)
{
    m_preferences.setAppFolders(folders);
}

void GroupedAppListView::moveApp(const QString& bundleID, const std::optional<QString>& folderID)
{
    storeFolders(AppFolders::moving(m_preferences.appFolders(), bundleID, folderID));
}

void GroupedAppListView::fillRowMenu(QMenu& menu, int row)
{
    const auto app = appOf(m_model->index(row));
    if (!app)
        return;
    const std::optional<int> current = m_model->folderAt(row);
    const QList<AppFolder>& folders = m_model->folders();
    const QString bundleID = app->bundleID;
    // "Add to folder" appears only when there is a folder other than the app's own: one folder
    // already holding the app gives no submenu.
    if (folders.size() > (current ? 1 : 0)) {
        QMenu* addTo = menu.addMenu(tr("Add to folder"));
        for (int folder = 0; folder < folders.size(); ++folder) {
            // Comparing with an empty optional is false, so an app in no folder lists every
            // folder.
            if (folder == current)
                continue;
            const QString id = folders[folder].id;
            addTo->addAction(menuText(folders[folder].name), this, [this, bundleID, id] { moveApp(bundleID, id); });
        }
    }
    if (current)
        menu.addAction(tr("Remove from folder"), this, [this, bundleID] { moveApp(bundleID, std::nullopt); });
}

void GroupedAppListView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Header rows give no menu here; FolderHeader shows its own.
    if (!index.isValid() || !appOf(index))
        return;
    QMenu menu;
    fillRowMenu(menu, index.row());
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

std::optional<int> GroupedAppListView::folderUnder(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    // Header rows and members both name their folder; rows of the "Apps" section name none, so a
    // drop there takes the app out of its folder.
    return index.isValid() ? m_model->folderAt(index.row()) : std::nullopt;
}

void GroupedAppListView::setDropTarget(std::optional<int> folder)
{
    if (folder == m_dropTarget)
        return;
    m_dropTarget = folder;
    viewport()->update();
}

void GroupedAppListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying plain text are taken, which in this menu means a row dragged from the
    // grouped list.
    if (!AppRowDrag::droppedBundleID(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTarget(folderUnder(event->position().toPoint()));
}

void GroupedAppListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!AppRowDrag::droppedBundleID(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Scrolling comes before the target is found, so the highlight follows the rows now under the
    // pointer.
    scrollNearEdge(event->position().toPoint());
    setDropTarget(folderUnder(event->position().toPoint()));
}

void GroupedAppListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(std::nullopt);
    event->accept();
}

void GroupedAppListView::dropEvent(QDropEvent* event)
{
    const auto bundleID = AppRowDrag::droppedBundleID(*event->mimeData());
    const std::optional<int> folder = folderUnder(event->position().toPoint());
    // The highlight is cleared whether or not the drop is taken.
    setDropTarget(std::nullopt);
    if (!bundleID) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // No folder under the pointer means the app is moved out of every folder.
    const std::optional<QString> target = folder ? std::optional(m_model->folders()[*folder].id) : std::nullopt;
    moveApp(*bundleID, target);
}

void GroupedAppListView::scrollNearEdge(const QPoint& position)
{
    QScrollBar* bar = verticalScrollBar();
    // Within 24 points of the top or bottom edge, each drag move scrolls 12 points.
    if (position.y() < edgeScrollBand)
        bar->setValue(bar->value() - edgeScrollStep);
    else if (position.y() > viewport()->height() - edgeScrollBand)
        bar->setValue(bar->value() + edgeScrollStep);
}

void GroupedAppListView::paintEvent(QPaintEvent* event)
{
    if (m_dropTarget) {
        const auto [first, last] = m_model->sectionRows(*m_dropTarget);
        // The section runs from the header row to the last member; a closed or empty folder is
        // just its header.
        const QRect section = visualRect(m_model->index(first)).united(visualRect(m_model->index(last)));
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The bottom row gap is left out so the highlight stops where the next row's gap begins.
        shape.addRoundedRect(QRectF(section.adjusted(0, 0, 0, -rowGap)), sectionRadius, sectionRadius);
        painter.fillPath(shape, withAlpha(palette().color(QPalette::Highlight), dropTargetOpacity));
    }
    // The highlight is painted first so the rows draw over it.
    AppRowsView::paintEvent(event);
}
