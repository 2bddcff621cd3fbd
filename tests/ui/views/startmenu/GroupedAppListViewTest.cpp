/*
 * Tests GroupedAppListView, which lists folders of applications above an Apps section. The fixture
 * installs four applications. makeList stores the given folders in the fake defaults before
 * building the model and the view, so the preferences read them. The helpers read the model back
 * as text rows, send drag-and-drop events to the viewport, and drive the row menus through
 * fillRowMenu. Tests then check both the rows and what the preferences store.
 */
#include "StartMenuFixture.h"

#include "core/models/PreferenceKeys.h"
#include "ui/views/startmenu/AppsSectionHeader.h"
#include "ui/views/startmenu/FolderHeader.h"
#include "ui/views/startmenu/GroupedAppListModel.h"
#include "ui/views/startmenu/GroupedAppListView.h"

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

namespace {

namespace K = PreferenceKeys;
using Kind = GroupedAppListModel::Kind;

class GroupedAppListViewTest : public StartMenuFixture {
protected:
    // Ids run a to d but names run Alpha, Beta, Gamma, Delta. Ungrouped rows show up in name
    // order, so d comes before c.
    GroupedAppListViewTest() { install({ app("a", "Alpha"), app("b", "Beta"), app("c", "Gamma"), app("d", "Delta") }); }

    // Can be called again within a test; it rebuilds the model and the list from the new folders.
    void makeList(const QList<AppFolder>& folders = {})
    {
        defaults.values.insert(K::appFolders, AppFolder::encodeList(folders));
        makeModel();
        list = std::make_unique<GroupedAppListView>(icons, *prefs);
        list->setApps(model->apps());
        list->resize(347, 600);
        list->show();
        QCoreApplication::processEvents();
    }

    // Each row as text: "[Name]" for a folder header, "  id" for a member, "Apps", "id".
    QStringList rows() const
    {
        QStringList shown;
        const GroupedAppListModel* m = list->groupedModel();
        for (int row = 0; row < m->rowCount(); ++row) {
            const QModelIndex index = m->index(row);
            switch (m->kindAt(row)) {
            case Kind::FolderHeader:
                // Header rows always have a folder index, so the optional is dereferenced
                // directly.
                shown.append(QStringLiteral("[%1]").arg(m->folders()[*m->folderAt(row)].name));
                break;
            case Kind::Member:
                shown.append(QStringLiteral("  ") + AppRowsView::appOf(index)->bundleID);
                break;
            case Kind::AppsHeader:
                shown.append(QStringLiteral("Apps"));
                break;
            case Kind::Ungrouped:
                shown.append(AppRowsView::appOf(index)->bundleID);
                break;
            }
        }
        return shown;
    }

    // Gives -1 when no row has that text.
    int rowOf(const QString& text) const { return int(rows().indexOf(text)); }
    QPoint centreOf(int row) const { return list->visualRect(list->groupedModel()->index(row)).center(); }

    // An enter event goes first, as in a real drag; the enter is what sets the drop target.
    void drop(const QString& text, const QPoint& at)
    {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list->viewport(), &dropped);
        QCoreApplication::processEvents();
    }

    // Flattens one submenu level, indenting its entries by two spaces.
    QStringList menuOf(int row)
    {
        QMenu menu;
        list->fillRowMenu(menu, row);
        QStringList entries;
        for (QAction* action : menu.actions()) {
            entries.append(action->text());
            if (action->menu())
                for (QAction* inner : action->menu()->actions())
                    entries.append(QStringLiteral("  ") + inner->text());
        }
        return entries;
    }

    // Walks the menu path split on '/', stepping into submenus and triggering the last entry. A
    // failed ASSERT only leaves this helper.
    void choose(int row, const QString& path)
    {
        QMenu menu;
        list->fillRowMenu(menu, row);
        const QStringList parts = path.split(u'/');
        QList<QAction*> actions = menu.actions();
        for (const QString& part : parts) {
            const auto found
                = std::find_if(actions.begin(), actions.end(), [&](QAction* a) { return a->text() == part; });
            ASSERT_NE(found, actions.end()) << part.toStdString();
            if ((*found)->menu())
                actions = (*found)->menu()->actions();
            else
                (*found)->trigger();
        }
        QCoreApplication::processEvents();
    }

    std::unique_ptr<GroupedAppListView> list;
};

TEST_F(GroupedAppListViewTest, WithoutFoldersListsEveryApplicationUnderApps)
{
    makeList();
    EXPECT_EQ(rows(), (QStringList { "Apps", "a", "b", "d", "c" }));
}

// Members keep their stored order (c before a), and ids of applications that are not installed are
// skipped. A closed folder shows only its header, yet its member b still stays out of Apps. A
// folder whose only id is not installed still shows its header.
TEST_F(GroupedAppListViewTest, ShowsFoldersInTheirOrderAboveApps)
{
    makeList({ { "F1", "Work", { "c", "uninstalled", "a" }, true }, { "F2", "Shut", { "b" }, false },
        { "F3", "Empty", { "gone" }, true } });
    EXPECT_EQ(rows(), (QStringList { "[Work]", "  c", "  a", "[Shut]", "[Empty]", "Apps", "d" }));
}

// Each click adds an open, empty "New Folder" at the end of the folders, and the two get distinct
// ids. The new folders are written to the defaults straight away.
TEST_F(GroupedAppListViewTest, NewFolderTwiceMakesTwoOpenEmptyFoldersAboveApps)
{
    makeList({ { "F1", "Work", { "a" }, true } });
    list->appsHeader()->newFolderButton()->click();
    QCoreApplication::processEvents();
    list->appsHeader()->newFolderButton()->click();
    QCoreApplication::processEvents();
    const QList<AppFolder> folders = prefs->appFolders();
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[1].name, QStringLiteral("New Folder"));
    EXPECT_EQ(folders[2].name, QStringLiteral("New Folder"));
    EXPECT_NE(folders[1].id, folders[2].id);
    EXPECT_TRUE(folders[2].isExpanded && folders[2].bundleIDs.isEmpty());
    EXPECT_EQ(rows(), (QStringList { "[Work]", "  a", "[New Folder]", "[New Folder]", "Apps", "b", "d", "c" }));
    // Stored at once.
    EXPECT_EQ(AppFolder::decodeList(defaults.values.value(K::appFolders).toByteArray()), folders);
}

// A drop on a folder header moves the application to the end of that folder. A drop on a member
// row goes to that member's folder: c dropped on b turns c, b into b, c. A drop on an ungrouped
// row or on the Apps header takes the application out of every folder.
TEST_F(GroupedAppListViewTest, DroppingOnAFolderMovesToItsEndAndOnAppsTakesItOut)
{
    makeList({ { "F1", "Work", { "c" }, true }, { "F2", "Shut", {}, false } });
    drop(QStringLiteral("b"), centreOf(rowOf("[Work]")));
    EXPECT_EQ(rows(), (QStringList { "[Work]", "  c", "  b", "[Shut]", "Apps", "a", "d" }));
    drop(QStringLiteral("c"), centreOf(rowOf("  b")));
    EXPECT_EQ(rows(), (QStringList { "[Work]", "  b", "  c", "[Shut]", "Apps", "a", "d" }));
    // A closed folder takes drops too.
    drop(QStringLiteral("a"), centreOf(rowOf("[Shut]")));
    EXPECT_EQ(prefs->appFolders()[1].bundleIDs, QStringList { "a" });
    drop(QStringLiteral("c"), centreOf(rowOf("d")));
    EXPECT_EQ(rows(), (QStringList { "[Work]", "  b", "[Shut]", "Apps", "d", "c" }));
    drop(QStringLiteral("b"), centreOf(rowOf("Apps")));
    EXPECT_EQ(rows(), (QStringList { "[Work]", "[Shut]", "Apps", "b", "d", "c" }));
}

// Text that names no installed application is still added to the folder, but no row shows it.
TEST_F(GroupedAppListViewTest, DroppedTextThatNamesNoApplicationIsStoredButNotShown)
{
    makeList({ { "F1", "Work", {}, true } });
    drop(QStringLiteral("no such app"), centreOf(rowOf("[Work]")));
    EXPECT_EQ(prefs->appFolders()[0].bundleIDs, QStringList { "no such app" });
    EXPECT_EQ(rows(), (QStringList { "[Work]", "Apps", "a", "b", "d", "c" }));
}

// A drag carrying only URLs is refused and sets no target. A text drag over row 0 is accepted and
// targets it, and leaving clears the target.
TEST_F(GroupedAppListViewTest, ADragWithoutTextIsRefusedAndHighlightsNothing)
{
    makeList({ { "F1", "Work", {}, true } });
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/x")) });
    QDragEnterEvent enter(centreOf(0), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(list->dropTarget(), std::nullopt);

    QMimeData text;
    text.setText(QStringLiteral("a"));
    QDragEnterEvent over(centreOf(0), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list->viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(list->dropTarget(), 0);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(list->viewport(), &leave);
    EXPECT_EQ(list->dropTarget(), std::nullopt);
}

// Menu text treats '&' as a mnemonic marker, so the folder R&D appears as "R&&D" and the path must
// use that form. A member of the only folder gets just removal. With a second folder, it is also
// offered the other folder. The Apps header has no menu entries.
TEST_F(GroupedAppListViewTest, RowMenusOfferTheOtherFoldersAndRemovalFromTheirOwn)
{
    makeList({ { "F1", "R&D", { "a" }, true } });
    EXPECT_EQ(menuOf(rowOf("  a")), (QStringList { "Remove from folder" }));
    EXPECT_EQ(menuOf(rowOf("b")), (QStringList { "Add to folder", "  R&&D" }));
    choose(rowOf("b"), QStringLiteral("Add to folder/R&&D"));
    EXPECT_EQ(rows(), (QStringList { "[R&D]", "  a", "  b", "Apps", "d", "c" }));
    choose(rowOf("  a"), QStringLiteral("Remove from folder"));
    EXPECT_EQ(rows(), (QStringList { "[R&D]", "  b", "Apps", "a", "d", "c" }));

    makeList({ { "F1", "One", { "a" }, true }, { "F2", "Two", {}, true } });
    EXPECT_EQ(menuOf(rowOf("  a")), (QStringList { "Add to folder", "  Two", "Remove from folder" }));
    EXPECT_TRUE(menuOf(rowOf("Apps")).isEmpty());
}

// Each click flips the folder open or shut and writes the state to the preferences.
TEST_F(GroupedAppListViewTest, AClickOnTheHeaderOpensAndClosesTheFolderAndIsStored)
{
    makeList({ { "F1", "Work", { "a" }, true } });
    QTest::mouseClick(list->folderHeader(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(prefs->appFolders()[0].isExpanded);
    EXPECT_EQ(rows(), (QStringList { "[Work]", "Apps", "b", "d", "c" }));
    QTest::mouseClick(list->folderHeader(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), (QStringList { "[Work]", "  a", "Apps", "b", "d", "c" }));
}

// startEditing shows the field filled with the current name. A click on the header while editing
// does not flip the folder. Return stores the trimmed text, and text that trims to nothing keeps
// the old name.
TEST_F(GroupedAppListViewTest, RenamingInPlaceTrimsAndABlankNameKeepsTheOld)
{
    makeList({ { "F1", "Work", { "a" }, true } });
    FolderHeader* header = list->folderHeader(0);
    header->startEditing();
    EXPECT_TRUE(header->nameField()->isVisible());
    EXPECT_EQ(header->nameField()->text(), QStringLiteral("Work"));
    // A click on the header while editing leaves the folder open.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(4, 4));
    header->nameField()->setText(QStringLiteral("  Games \n"));
    QTest::keyClick(header->nameField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->appFolders()[0].name, QStringLiteral("Games"));
    EXPECT_TRUE(prefs->appFolders()[0].isExpanded);

    list->folderHeader(0)->startEditing();
    list->folderHeader(0)->nameField()->setText(QStringLiteral("   "));
    QTest::keyClick(list->folderHeader(0)->nameField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->appFolders()[0].name, QStringLiteral("Games"));
}

// Emitting the signal directly removes the folder. Its members go back under Apps in name order.
TEST_F(GroupedAppListViewTest, DeletingAFolderReturnsItsMembersToApps)
{
    makeList({ { "F1", "Work", { "a", "c" }, true }, { "F2", "Other", { "b" }, true } });
    emit list->folderHeader(0)->deleteRequested();
    QCoreApplication::processEvents();
    EXPECT_EQ(prefs->appFolders().size(), 1);
    EXPECT_EQ(rows(), (QStringList { "[Other]", "  b", "Apps", "a", "d", "c" }));
}

// Row 1 is member a: its data carries the desktop file URL and the id as text. The header at row 0
// gives no data at all.
TEST_F(GroupedAppListViewTest, RowsDragAsTheirFileAndTheirId)
{
    makeList({ { "F1", "Work", { "a" }, true } });
    const std::unique_ptr<QMimeData> data(list->groupedModel()->mimeData({ list->groupedModel()->index(1) }));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/a.desktop")) });
    EXPECT_EQ(data->text(), QStringLiteral("a"));
    EXPECT_EQ(list->groupedModel()->mimeData({ list->groupedModel()->index(0) }), nullptr);
}

// Folder entries missing their other fields show no folders, and the stored bytes are left as they
// were.
TEST_F(GroupedAppListViewTest, MalformedStoredFoldersShowNoFoldersAndStayStored)
{
    defaults.values.insert(K::appFolders, QByteArray("[{\"id\":\"F1\",\"name\":\"Work\"}]"));
    makeModel();
    list = std::make_unique<GroupedAppListView>(icons, *prefs);
    list->setApps(model->apps());
    EXPECT_EQ(rows(), (QStringList { "Apps", "a", "b", "d", "c" }));
    EXPECT_EQ(defaults.values.value(K::appFolders).toByteArray(), QByteArray("[{\"id\":\"F1\",\"name\":\"Work\"}]"));
}

} // namespace
