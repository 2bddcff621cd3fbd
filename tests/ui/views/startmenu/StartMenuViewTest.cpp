/*
 * Tests the Start menu view over the fixture's real model and preferences with four installed
 * applications. The tests cover layout from the preference keys, live relayout, the edge line
 * towards the bar, keyboard search and selection, clicks, drags and the settings panel. makeView
 * gives each view a label column that captures the column's actions, so tests can call
 * openSettings and close directly. Every open request must land in `opened` and emit
 * closeRequested once.
 */
#include "StartMenuFixture.h"

#include "core/models/PreferenceKeys.h"
#include "ui/views/startmenu/AppListPanel.h"
#include "ui/views/startmenu/AppListView.h"
#include "ui/views/startmenu/GroupedAppListView.h"
#include "ui/views/startmenu/SearchField.h"
#include "ui/views/startmenu/StartMenuView.h"

#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

namespace {

namespace K = PreferenceKeys;

class StartMenuViewTest : public StartMenuFixture {
protected:
    StartMenuViewTest()
    {
        // The query "note" matches three of these (Keynotes, Quick Notes, Note Pad) and leaves
        // Terminal out, which the search tests count on.
        install({ app("keynotes", "Keynotes"), app("quick", "Quick Notes"), app("pad", "Note Pad"),
            app("term", "Terminal") });
    }

    void makeView(StartMenuView::Parts parts = {})
    {
        // The old view goes first because it holds references to the model and preferences that
        // makeModel is about to replace.
        view.reset();
        makeModel();
        // Only a caller that gives no column gets the label column, which stores the actions it is
        // handed in `columnActions`.
        if (!parts.makeColumn) {
            parts.makeColumn = [this](const StartMenuColumnActions& actions) {
                columnActions = actions;
                auto* column = new QLabel(QStringLiteral("column"));
                return column;
            };
        }
        view = std::make_unique<StartMenuView>(*model, *prefs, icons, std::move(parts));
        view->resize(400, 480);
        view->show();
        // Processing events lets the shown view lay itself out before the tests read any geometry.
        QCoreApplication::processEvents();
    }

    SearchField* field() const { return view->listPanel()->searchField(); }
    // Maps the widget's origin into view coordinates, so rectangles of nested widgets can be
    // compared with one another.
    QRect inView(QWidget* widget) const { return QRect(widget->mapTo(view.get(), QPoint(0, 0)), widget->size()); }

    std::unique_ptr<StartMenuView> view;
    StartMenuColumnActions columnActions;
};

TEST_F(StartMenuViewTest, PutsTheColumnAndTheSearchFieldWhereTheSettingsSay)
{
    struct Case {
        const char* side;
        const char* search;
    };
    // The four cases cover both sides for the column and both positions for the search field.
    for (const Case c :
        { Case { "right", "bottom" }, Case { "left", "top" }, Case { "left", "bottom" }, Case { "right", "top" } }) {
        SCOPED_TRACE(std::string(c.side) + ", " + c.search);
        // The defaults are set before makeView because each call rebuilds the preferences from
        // them.
        defaults.values = { { K::menuActionsSide, c.side }, { K::searchFieldPosition, c.search } };
        makeView();
        const QRect column = inView(view->column());
        const QRect fieldRect = inView(field());
        const QRect list = inView(view->listPanel()->groupedList());
        EXPECT_EQ(view->width(), 400);
        EXPECT_EQ(column.width(), StartMenuView::columnWidth);
        EXPECT_EQ(column.height(), 480);
        // On the right the column's left edge is expected at 400 - 52 = 348, which is flush with
        // the right edge only while columnWidth is 52.
        EXPECT_EQ(column.x(), std::string(c.side) == "left" ? 0 : 400 - 52);
        EXPECT_FALSE(fieldRect.intersects(column));
        // A field above the list has a smaller centre y, and that must hold exactly when the
        // position is "top".
        EXPECT_EQ(fieldRect.center().y() < list.center().y(), std::string(c.search) == "top");
        // The list keeps at least 300 of the 480 pixels whatever the arrangement.
        EXPECT_GE(list.height(), 300);
    }
}

TEST_F(StartMenuViewTest, FollowsSideAndSearchPositionWhileOpen)
{
    makeView();
    // The view is already open here, so the relayout must come from the preference changes, not
    // from construction.
    prefs->setMenuActionsSide(MenuActionsSide::Left);
    prefs->setSearchFieldPosition(SearchFieldPosition::Top);
    QCoreApplication::processEvents();
    EXPECT_EQ(inView(view->column()).x(), 0);
    EXPECT_LT(inView(field()).y(), inView(view->listPanel()->groupedList()).y());
}

TEST_F(StartMenuViewTest, DrawsAnEdgeLineOnlyTowardsAVerticalBar)
{
    makeView();
    // The default bar position shows no line; no events are processed between a setter and its
    // check, so the line follows synchronously.
    EXPECT_FALSE(view->barEdgeLine()->isVisible());
    prefs->setPosition(BarPosition::Right);
    EXPECT_TRUE(view->barEdgeLine()->isVisible());
    // A 1-pixel line at x 399, the last column of the 400-wide view, over the full 480 height.
    EXPECT_EQ(view->barEdgeLine()->geometry(), QRect(399, 0, 1, 480));
    prefs->setPosition(BarPosition::Left);
    EXPECT_EQ(view->barEdgeLine()->geometry(), QRect(0, 0, 1, 480));
}

TEST_F(StartMenuViewTest, TypingShowsRankedResultsAndTheArrowsMoveTheHighlight)
{
    makeView();
    QSignalSpy closed(view.get(), &StartMenuView::closeRequested);
    EXPECT_FALSE(view->listPanel()->showsResults());
    QTest::keyClicks(field(), QStringLiteral("note"));
    EXPECT_EQ(model->query(), QStringLiteral("note"));
    ASSERT_TRUE(view->listPanel()->showsResults());
    AppListView* results = view->listPanel()->resultsList();
    EXPECT_EQ(results->model()->rowCount(), 3);
    // Three presses end on index 2, the last of the three rows; the model and the results list
    // agree on it.
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(model->selectionIndex(), 2);
    EXPECT_EQ(results->selectionIndex(), 2);
    QTest::keyClick(field(), Qt::Key_Up);
    EXPECT_EQ(results->selectionIndex(), 1);
    // Moving the highlight must leave the typed text alone.
    EXPECT_EQ(field()->text(), QStringLiteral("note"));
    // Return opens the highlighted row, index 1 after the Up press, which is "quick".
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList { "quick" });
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(StartMenuViewTest, ReturnWithNothingTypedOpensTheFirstApplication)
{
    makeView();
    QSignalSpy closed(view.get(), &StartMenuView::closeRequested);
    // With no query, Return opens the first application of the full list.
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList { "keynotes" });
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(StartMenuViewTest, EscapeClosesWithoutTouchingTheQuery)
{
    makeView();
    QSignalSpy closed(view.get(), &StartMenuView::closeRequested);
    QTest::keyClicks(field(), QStringLiteral("ter"));
    // Escape only asks to close: the query stays and nothing is opened.
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(model->query(), QStringLiteral("ter"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(StartMenuViewTest, SpacesAloneShowTheFlatListAndNoMatchShowsItEmpty)
{
    makeView();
    // Whitespace alone still switches to the results list, showing all four applications
    // unfiltered.
    QTest::keyClicks(field(), QStringLiteral("  "));
    EXPECT_TRUE(view->listPanel()->showsResults());
    EXPECT_EQ(view->listPanel()->resultsList()->model()->rowCount(), 4);
    // The text is now "  zzz", which matches nothing and leaves the results list empty rather than
    // hidden.
    QTest::keyClicks(field(), QStringLiteral("zzz"));
    EXPECT_EQ(view->listPanel()->resultsList()->model()->rowCount(), 0);
    field()->clear();
    // The model's query is also cleared directly before checking that the grouped list returns.
    model->setQuery(QString());
    EXPECT_FALSE(view->listPanel()->showsResults());
}

TEST_F(StartMenuViewTest, AModelResetReachesTheField)
{
    makeView();
    QTest::keyClicks(field(), QStringLiteral("note"));
    // prepareForDisplay clears the model's state, and the view must clear the field and leave the
    // results to match.
    model->prepareForDisplay();
    EXPECT_EQ(field()->text(), QString());
    EXPECT_FALSE(view->listPanel()->showsResults());
}

TEST_F(StartMenuViewTest, ClickingARowOpensItAndCloses)
{
    makeView();
    QSignalSpy closed(view.get(), &StartMenuView::closeRequested);
    QTest::keyClicks(field(), QStringLiteral("term"));
    AppListView* results = view->listPanel()->resultsList();
    // "term" matches only Terminal, so row 0 is its row, clicked at its centre.
    const QRect row = results->visualRect(results->model()->index(0, 0));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(opened, QStringList { "term" });
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(StartMenuViewTest, AResultRowDragsAsItsDesktopFileOnly)
{
    makeView();
    QTest::keyClicks(field(), QStringLiteral("term"));
    QAbstractItemModel* results = view->listPanel()->resultsList()->model();
    // The unique_ptr deletes the returned MIME data when the test ends.
    const std::unique_ptr<QMimeData> data(results->mimeData({ results->index(0, 0) }));
    ASSERT_TRUE(data);
    EXPECT_EQ(
        data->urls(), QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/term.desktop")) });
    EXPECT_FALSE(data->hasFormat(QStringLiteral("text/plain")));
}

TEST_F(StartMenuViewTest, TheSettingsPanelTakesTheListsPlaceUntilBack)
{
    int made = 0;
    // makeColumn is left empty so makeView still installs the recording column; the settings
    // factory counts its calls.
    makeView({ .makeColumn = {}, .columnActions = {}, .makeSettingsView = [&made] {
                  ++made;
                  return new QLabel(QStringLiteral("settings"));
              } });
    // The settings view is made lazily: none before openSettings, one after, and still one after
    // going back and reopening.
    EXPECT_EQ(made, 0);
    ASSERT_TRUE(columnActions.openSettings);
    columnActions.openSettings();
    EXPECT_TRUE(view->isShowingSettings());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(view->settingsPanel()->content()->isVisible());
    EXPECT_FALSE(view->listPanel()->isVisible());
    // The view takes the keyboard so Escape reaches it directly; it must still ask to close while
    // settings are shown.
    view->activateWindow();
    view->takeKeys();
    QSignalSpy closed(view.get(), &StartMenuView::closeRequested);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    view->settingsPanel()->backButton()->click();
    EXPECT_FALSE(view->isShowingSettings());
    EXPECT_TRUE(view->listPanel()->isVisible());
    columnActions.openSettings();
    EXPECT_EQ(made, 1);
}

TEST_F(StartMenuViewTest, WithoutASettingsViewThePanelShowsItsHeaderAlone)
{
    makeView();
    // With no settings factory, the panel shows its back button and has no content.
    view->setShowingSettings(true);
    EXPECT_TRUE(view->settingsPanel()->backButton()->isVisible());
    EXPECT_EQ(view->settingsPanel()->content(), nullptr);
    QSignalSpy closed(view.get(), &StartMenuView::closeRequested);
    columnActions.close();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(StartMenuViewTest, AMenuWithoutColumnKeepsItsPlace)
{
    makeModel();
    // Empty parts give no column factory, yet the column still takes columnWidth.
    StartMenuView bare(*model, *prefs, icons, {});
    bare.resize(400, 480);
    bare.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bare.column()->width(), StartMenuView::columnWidth);
}

} // namespace
