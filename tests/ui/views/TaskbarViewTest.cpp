/*
 * Tests TaskbarView over real services fed by fakes. The defaults supply preferences; the fake
 * window system and process inspector feed the running apps; the fake activator and launcher
 * record what clicks and menu entries ask for. makeBar must come first in each test: it seeds the
 * pins, builds the preferences store, starts the running apps service and builds model, actions
 * and view in that order, each taking the ones before it. The tests check length, overflow, button
 * reuse, menu entries and activation.
 */
#include "ui/views/taskbar/TaskbarView.h"
#include "core/features/taskbar/LayoutCalculator.h"
#include "core/features/taskbar/TaskbarViewModel.h"
#include "core/models/PreferenceKeys.h"
#include "core/services/AppActionsService.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/DockBadgeService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeAppLauncher.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeLauncherEntrySource.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeUserDefaults.h"
#include "fakes/FakeWindowActivating.h"
#include "fakes/FakeWindowSystem.h"
#include "ui/views/taskbar/OverflowButton.h"
#include "ui/views/taskbar/OverflowRow.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace K = PreferenceKeys;

// A bar over real services fed by fakes.
class TaskbarViewTest : public ::testing::Test {
protected:
    // The worker pool is declared before discovery, so it is built before discovery takes it.
    TaskbarViewTest()
        : discovery(std::make_shared<FakeApplicationSource>(), workers)
        , running(windows, processes, 1)
        , badges(badgeSource)
    {
    }

    void makeBar(const QStringList& pinned, const QString& fileManager = {}, TaskbarView::Actions viewActions = {})
    {
        // The pins go into the defaults before the store is built from them.
        defaults.values.insert(K::pinnedBundleIDs, pinned);
        prefs = std::make_unique<PreferencesStore>(defaults);
        running.start();
        model = std::make_unique<TaskbarViewModel>(
            TaskbarViewModel::Services { discovery, running, badges, *prefs, layout }, fileManager);
        actions = std::make_unique<AppActionsService>(
            AppActionsService::Services { discovery, running, *prefs, activator, launcher });
        view = std::make_unique<TaskbarView>(*model, *actions, *prefs, std::move(viewActions));
        view->resize(1000, 48);
        view->show();
        // One turn of the event loop lets the view lay out and report its length to the model.
        QCoreApplication::processEvents();
    }

    void runWindow(quint32 id, const QString& cls)
    {
        ClientWindow w;
        w.id = WindowId { id };
        // The bar lists a running window by its class: a window of class "Term" shows up as
        // "wmclass:Term".
        w.pid = qint32(100 + id);
        w.wmInstance = cls.toLower();
        w.wmClass = cls;
        w.viewable = true;
        w.frame = QRect(0, 0, 300, 200);
        windows.add(w);
    }

    // The menu's entries, sections as "--Title"; the entry titled `trigger` is chosen.
    QStringList menuEntries(const QString& bundleID, const QString& trigger = {})
    {
        QStringList entries;
        QObject context;
        // The handler captures locals by reference. Tying it to `context` disconnects it when the
        // function returns, so a later menu cannot reach freed locals.
        QObject::connect(view->appStrip(), &AppStripView::menuShown, &context, [&](QWidget* shown) {
            for (QAction* action : static_cast<QMenu*>(shown)->actions()) {
                entries.append(action->isSeparator() ? QStringLiteral("--%1").arg(action->text()) : action->text());
                if (!trigger.isEmpty() && action->text() == trigger)
                    action->trigger();
            }
            shown->close();
        });
        // The entries are returned right after these emits, so this relies on menuShown firing
        // during them.
        for (AppIconView* button : view->appButtons())
            if (button->item().bundleID == bundleID)
                emit button->menuRequested(button->item(), QPoint(10, 10));
        return entries;
    }

    FakeUserDefaults defaults;
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    FakeLauncherEntrySource badgeSource;
    WorkerPool workers { 1 };
    AppDiscoveryService discovery;
    RunningAppsService running;
    DockBadgeService badges;
    LayoutCalculator layout;
    FakeWindowActivating activator;
    FakeAppLauncher launcher;
    // Destroyed in reverse order: the view goes before the actions, model and store it refers to.
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<TaskbarViewModel> model;
    std::unique_ptr<AppActionsService> actions;
    std::unique_ptr<TaskbarView> view;
};

TEST(TaskbarViewLength, LeavesTheRestOfTheBarToTheButtons)
{
    struct Case {
        double bar;
        int reserved;
        bool label;
        bool strip;
        double expected;
    };
    // Fields: bar length, reserved length, label and strip flags, expected length. A 1000 bar with
    // nothing reserved leaves 936; a label takes 68 more and the strip 14 more. A reservation past
    // the bar's length gives 0, not a negative length.
    const Case cases[] = {
        { 1000, 0, false, false, 936 }, // nothing measured yet: the Start button is guessed at 52
        { 1000, 0, true, false, 868 },
        { 1000, 0, true, true, 854 },
        { 1000, 200, false, true, 774 },
        { 100, 200, false, false, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskbarView::availableLength(c.bar, c.reserved, c.label, c.strip), c.expected);
}

TEST_F(TaskbarViewTest, ShowsAButtonPerVisibleItemAndTellsTheModelItsLength)
{
    makeBar({ "a", "b", "c" });
    EXPECT_EQ(view->appButtons().size(), 3);
    // The model's width must leave out what the view reserves, yet stay above 800 on a 1000 bar
    // with three pins.
    EXPECT_GT(model->availableWidth(), 800);
    EXPECT_LT(model->availableWidth(), 1000 - view->reservedLength());

    // At 160 wide the three pins no longer fit, so at least one overflows and only the visible
    // ones get buttons.
    view->resize(160, 48);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->appButtons().size(), model->layout().visibleCount);
    EXPECT_EQ(model->layout().overflowCount, 3 - model->layout().visibleCount);
    EXPECT_GE(model->layout().overflowCount, 1);
}

// A list left open with rows of applications that fit again, or after its chevron went, offers stale
// choices.
TEST_F(TaskbarViewTest, AnOpenOverflowListFollowsTheItemsAndClosesWithItsChevron)
{
    makeBar({ "a", "b", "c", "d", "e", "f" });
    view->resize(200, 48);
    QCoreApplication::processEvents();
    // Six pins on a 200 bar overflow, so the chevron exists and its list can open.
    OverflowButton* chevron = view->appStrip()->overflowButton();
    ASSERT_TRUE(chevron);
    QTest::mouseClick(chevron, Qt::LeftButton);
    ASSERT_TRUE(chevron->isListShown());
    const auto rows = [&] { return chevron->list()->findChildren<OverflowRow*>().size(); };
    EXPECT_EQ(rows(), model->layout().overflowCount);

    prefs->setPinnedBundleIDs({ "a", "b", "c", "d", "e", "f", "g", "h" });
    QCoreApplication::processEvents();
    // Adding two pins rebuilds the open list. The wait allows the list to be replaced, so it
    // checks list() before counting its rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chevron->list() && rows() == model->layout().overflowCount; }, 2000));

    // At full width everything fits again, and the open list closes.
    view->resize(1000, 48);
    QCoreApplication::processEvents();
    EXPECT_FALSE(chevron->isListShown());
}

TEST_F(TaskbarViewTest, ButtonsFollowTheItemsAndKeepTheirWidgets)
{
    makeBar({ "a" });
    AppIconView* pinned = view->appButtons().value(0);
    runWindow(1, "Term");
    ASSERT_EQ(view->appButtons().size(), 2);
    // The pinned button keeps its widget when a running app is added after it.
    EXPECT_EQ(view->appButtons().value(0), pinned);
    EXPECT_EQ(view->appButtons().value(1)->item().bundleID, "wmclass:Term");
    windows.remove(WindowId { 1 });
    EXPECT_EQ(view->appButtons().size(), 1);
}

TEST_F(TaskbarViewTest, MenuEntriesFollowTheItemsState)
{
    // Shortcuts are turned off before the store is built, so no Shortcuts section shows in these
    // menus.
    defaults.values.insert(K::showShortcutsInMenu, false);
    makeBar({ "notes" }, QStringLiteral("wmclass:Files"));
    runWindow(1, "Term");
    runWindow(2, "Files");
    EXPECT_EQ(menuEntries("notes"), (QStringList { "Open", "Unpin", "Show in File Manager" }));
    EXPECT_EQ(menuEntries("wmclass:Term"), (QStringList { "Open", "Quit", "Pin to Taskbar", "Show in File Manager" }));
    // The file manager is never offered to quit.
    prefs->setShowFinderInRunningApps(true);
    EXPECT_EQ(menuEntries("wmclass:Files"), (QStringList { "Open", "Pin to Taskbar", "Show in File Manager" }));
}

TEST_F(TaskbarViewTest, TheRecentSectionListsTheFoldersAndOpensThem)
{
    const QList<RecentDocument> folders { { QUrl("file:///home/me/code/site"), "site" },
        { QUrl("file:///home/me/R&D"), "R&D" } };
    TaskbarView::Actions viewActions;
    viewActions.apps.recentDocuments
        = [&](const QString& bundleID) { return bundleID == u"notes" ? folders : QList<RecentDocument>(); };
    makeBar({ "notes", "other" }, {}, std::move(viewActions));
    const QStringList fixed { "Open", "Unpin", "Show in File Manager" };
    EXPECT_EQ(menuEntries("notes", "site"),
        fixed + QStringList({ "--Recent", "site", "R&&D", "--Shortcuts", "Manage shortcuts…" }));
    EXPECT_EQ(launcher.requests, QStringList { "open:file:///home/me/code/site" });
    // An app with no recent folders gets no Recent section, only Shortcuts.
    EXPECT_EQ(menuEntries("other"), fixed + QStringList({ "--Shortcuts", "Manage shortcuts…" })) << "no folders";

    prefs->setShowRecentInMenu(false);
    prefs->setShowShortcutsInMenu(false);
    // With both preferences off, only the fixed entries remain.
    EXPECT_EQ(menuEntries("notes"), fixed);
}

TEST_F(TaskbarViewTest, ClickingAButtonOpensItsItem)
{
    makeBar({});
    runWindow(1, "Term");
    AppIconView* button = view->appButtons().value(0);
    ASSERT_TRUE(button);
    // A click in the middle of the button activates its running app through the activator.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(activator.requests, (QStringList { "activate:wmclass:Term" }));
}

} // namespace
