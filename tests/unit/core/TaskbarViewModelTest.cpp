/*
 * Tests the taskbar view model in two layers. makeItems is a pure function that merges pinned ids,
 * installed entries, running apps, badges and the ids hidden unless pinned into one ordered list,
 * and a table checks it through one-line descriptions. The fixture then drives the model over real
 * discovery, running-apps, badge and preferences services backed by fakes. It changes one input at
 * a time and reads the items, the layout and the split into visible and overflow items. Each
 * discovery scan is handed to the running-apps service as candidates, so windows are matched to
 * installed entries, and the model is built only after the first scan has finished.
 */
#include "core/features/taskbar/TaskbarViewModel.h"
#include "core/features/taskbar/LayoutCalculator.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/DockBadgeService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeLauncherEntrySource.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeUserDefaults.h"
#include "fakes/FakeWindowSystem.h"
#include "support/LayoutDescription.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// "B 'Beta' /apps/B.desktop PRA pid=42 badge=3", with "-" for what is absent: readable in a table
// and in a failure message.
QString describe(const TaskbarItem& item)
{
    // The flags always appear in the order P, R, A, so "PRA" means pinned, running and active.
    const QString flags = QString(item.isPinned ? "P" : "") + (item.isRunning ? "R" : "") + (item.isActive ? "A" : "");
    // An absent url, process identifier or badge prints as "-", as does an empty flag set.
    return QStringLiteral("%1 '%2' %3 %4 pid=%5 badge=%6")
        .arg(item.bundleID, item.name, item.url.value_or("-"), flags.isEmpty() ? "-" : flags,
            item.processIdentifier ? QString::number(*item.processIdentifier) : "-", item.badge.value_or("-"));
}

// Converts to std::string so the expected and actual lists can be compared and printed by gtest.
std::vector<std::string> strings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

// One description line for each item, in list order.
std::vector<std::string> describe(const QList<TaskbarItem>& items)
{
    QStringList lines;
    for (const TaskbarItem& item : items)
        lines.append(describe(item));
    return strings(lines);
}

// Only id, name and desktop-file url are set; the other five fields are left empty.
InstalledApp installedApp(const QString& id, const QString& name, const QString& url)
{
    return { id, name, url, {}, {}, {}, {}, {} };
}

// ---- makeItems -------------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    QStringList pinned;
    QList<InstalledApp> installed;
    QList<RunningApp> running;
    QMap<QString, QString> badges;
    // Ids listed only while pinned; the file manager cases use "files".
    QSet<QString> hiddenUnlessPinned;
    // Expected descriptions, in the order the items must appear.
    QStringList items;
};

const QList<InstalledApp> abc { installedApp("A", "Alpha", "/apps/A.desktop"),
    installedApp("B", "Beta", "/apps/B.desktop"), installedApp("C", "Gamma", "/apps/C.desktop") };
// Running apps here give an id, the name as it runs, a pid and whether it is active; runningC is
// active, so its item carries A.
const RunningApp runningB { "B", "beta-bin", 42, false };
const RunningApp runningC { "C", "gamma-bin", 43, true };
const RunningApp runningFiles { "files", "Files", 50, false };

// Pinned ids come first in pinned order, then the other running apps in running order. A repeat
// pin or a second process of the same app adds no item, and the second process's pid and active
// flag are dropped. A pid of 0 means no process identifier. Names prefer the installed entry, then
// the running name, then the id. An empty badge text is no badge, and badges for unlisted ids are
// ignored.
const MergeCase mergeCases[] = {
    { "nothing pinned or running", {}, abc, {}, {}, {}, {} },
    { "pinned in pinned order, then the other running apps", { "A", "B" }, abc, { runningB, runningC }, {}, {},
        { "A 'Alpha' /apps/A.desktop P pid=- badge=-", "B 'Beta' /apps/B.desktop PR pid=42 badge=-",
            "C 'Gamma' /apps/C.desktop RA pid=43 badge=-" } },
    { "running order is kept after the pinned ones", { "B" }, abc,
        { runningC, runningB, { "A", "alpha-bin", 41, false } }, {}, {},
        { "B 'Beta' /apps/B.desktop PR pid=42 badge=-", "C 'Gamma' /apps/C.desktop RA pid=43 badge=-",
            "A 'Alpha' /apps/A.desktop R pid=41 badge=-" } },
    { "an id pinned twice is listed once, in its first place", { "B", "A", "B" }, abc, {}, {}, {},
        { "B 'Beta' /apps/B.desktop P pid=- badge=-", "A 'Alpha' /apps/A.desktop P pid=- badge=-" } },
    { "two processes of one application: one item with the first process", {}, abc,
        { runningB, { "B", "beta-bin", 44, true } }, {}, {}, { "B 'Beta' /apps/B.desktop R pid=42 badge=-" } },
    { "the file manager running but not pinned is hidden", { "A" }, abc, { runningFiles }, {}, { "files" },
        { "A 'Alpha' /apps/A.desktop P pid=- badge=-" } },
    { "the file manager pinned is always listed", { "files" }, abc, { runningFiles }, {}, { "files" },
        { "files 'Files' - PR pid=50 badge=-" } },
    { "the file manager is listed when nothing is hidden", {}, abc, { runningFiles }, {}, {},
        { "files 'Files' - R pid=50 badge=-" } },
    { "the installed name wins over the running one", {}, abc, { runningB }, {}, {},
        { "B 'Beta' /apps/B.desktop R pid=42 badge=-" } },
    { "a running app that is not installed is named as it runs, without a desktop file", {}, abc,
        { { "wmclass:Xeyes", "Xeyes", 60, false } }, {}, {}, { "wmclass:Xeyes 'Xeyes' - R pid=60 badge=-" } },
    { "pinned, neither installed nor running: named by its id", { "org.gone.App" }, abc, {}, {}, {},
        { "org.gone.App 'org.gone.App' - P pid=- badge=-" } },
    { "an installed entry without a name falls back to the running name", { "A" },
        { installedApp("A", "", "/apps/A.desktop") }, { { "A", "alpha-bin", 41, false } }, {}, {},
        { "A 'alpha-bin' /apps/A.desktop PR pid=41 badge=-" } },
    { "an empty pinned id is skipped", { "", "A" }, abc, {}, {}, {}, { "A 'Alpha' /apps/A.desktop P pid=- badge=-" } },
    { "an unknown process is running without a process identifier", {}, abc, { { "C", "gamma-bin", 0, false } }, {}, {},
        { "C 'Gamma' /apps/C.desktop R pid=- badge=-" } },
    { "badges by bundle id, pinned or running; an empty text is no badge", { "A" }, abc, { runningB, runningC },
        { { "A", "1" }, { "B", "12" }, { "C", "" }, { "Z", "9" } }, {},
        { "A 'Alpha' /apps/A.desktop P pid=- badge=1", "B 'Beta' /apps/B.desktop R pid=42 badge=12",
            "C 'Gamma' /apps/C.desktop RA pid=43 badge=-" } },
};

TEST(TaskbarViewModelMakeItems, MergesPinnedInstalledRunningAndBadges)
{
    for (const MergeCase& c : mergeCases) {
        SCOPED_TRACE(c.name);
        // Stands in for the installed-entry lookup by scanning the case's list and giving nullopt
        // for an unknown id, which is how "org.gone.App" ends up named by its id.
        const auto installed = [&c](const QString& bundleID) -> std::optional<InstalledApp> {
            for (const InstalledApp& app : c.installed)
                if (app.bundleID == bundleID)
                    return app;
            return std::nullopt;
        };
        EXPECT_EQ(describe(TaskbarViewModel::makeItems(c.pinned, installed, c.running, c.badges, c.hiddenUnlessPinned)),
            strings(c.items));
    }
}

// ---- the model over real services --------------------------------------------------------------

const QString editorFile = QStringLiteral("/apps/editor.desktop");
const QString browserFile = QStringLiteral("/apps/browser.desktop");
const QString filesFile = QStringLiteral("/apps/files.desktop");

// Instance and class both carry the app id, which lets the running-apps service match the window
// to the installed entry of that id.
ClientWindow window(quint32 id, const QString& app, qint32 pid)
{
    ClientWindow w;
    w.id = WindowId { id };
    w.pid = pid;
    w.wmInstance = app;
    w.wmClass = app;
    w.viewable = true;
    w.frame = QRect(10, 10, 400, 300);
    return w;
}

class TaskbarViewModelTest : public ::testing::Test {
protected:
    // Own pid 1, which no window in these tests uses.
    TaskbarViewModelTest()
        : source(std::make_shared<FakeApplicationSource>())
        , discovery(source, workers)
        , running(windows, processes, 1)
        , badgeService(badgeSource)
    {
        // Connected before start and the first install, so even the first scan reaches the
        // running-apps service as candidates.
        QObject::connect(&discovery, &AppDiscoveryService::appsChanged, &running,
            [this](const QList<InstalledApp>& apps) { running.setCandidates(appCandidatesOf(apps)); });
        running.start();
        badgeService.start();
        install({ installedApp("editor", "Editor", editorFile), installedApp("browser", "Browser", browserFile),
            installedApp("files", "Files", filesFile) });
        // "files" is the id hidden unless it is pinned or the preference asks for it.
        model = std::make_unique<TaskbarViewModel>(
            TaskbarViewModel::Services { discovery, running, badgeService, preferences, calculator },
            QStringLiteral("files"));
    }

    void install(const QList<InstalledApp>& apps)
    {
        source->apps = apps;
        QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
        discovery.rescan();
        // Waits up to 5 s for the scan; a failed ASSERT here ends only this helper, not the
        // calling test.
        ASSERT_TRUE(scanned.wait(5000));
    }

    // A window of `app` that the window manager makes active when `active`.
    void openWindow(quint32 id, const QString& app, bool active)
    {
        // The pid is 100 + id, so window 1 shows as pid=101 in the expected lines.
        windows.add(window(id, app, qint32(100 + id)));
        if (active)
            windows.activate(WindowId { id });
    }

    QStringList itemIDs() const
    {
        QStringList ids;
        for (const TaskbarItem& item : model->items())
            ids.append(item.bundleID);
        return ids;
    }

    FakeUserDefaults defaults;
    PreferencesStore preferences { defaults };
    std::shared_ptr<FakeApplicationSource> source;
    WorkerPool workers { 1 };
    AppDiscoveryService discovery;
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService running;
    FakeLauncherEntrySource badgeSource;
    DockBadgeService badgeService;
    LayoutCalculator calculator;
    std::unique_ptr<TaskbarViewModel> model;
};

TEST_F(TaskbarViewModelTest, RebuildsItemsWheneverAnInputChanges)
{
    struct Step {
        const char* name;
        std::function<void()> change;
        QStringList items;
    };
    // Each step builds on all earlier ones, so they must run in this order.
    const QList<Step> steps {
        { "nothing pinned or running", [] {}, {} },
        // The store announces before it stores: only the handed list holds the new pin.
        { "pinning", [&] { preferences.setPinnedBundleIDs({ "editor" }); },
            { "editor 'Editor' /apps/editor.desktop P pid=- badge=-" } },
        { "an application starts", [&] { openWindow(1, "browser", true); },
            { "editor 'Editor' /apps/editor.desktop P pid=- badge=-",
                "browser 'Browser' /apps/browser.desktop RA pid=101 badge=-" } },
        { "a badge arrives",
            [&] {
                // A count of 3 with count-visible set gives the editor, named by its desktop file,
                // the badge "3".
                badgeSource.send(
                    ":1.5", "application://editor.desktop", { { "count", qint64(3) }, { "count-visible", true } });
                // Badges are published once per frame.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !badgeService.badges().isEmpty(); }));
            },
            { "editor 'Editor' /apps/editor.desktop P pid=- badge=3",
                "browser 'Browser' /apps/browser.desktop RA pid=101 badge=-" } },
        { "the file manager opens, hidden", [&] { openWindow(2, "files", false); },
            { "editor 'Editor' /apps/editor.desktop P pid=- badge=3",
                "browser 'Browser' /apps/browser.desktop RA pid=101 badge=-" } },
        // Again the new flag is only in the announcement.
        { "the file manager is asked for", [&] { preferences.setShowFinderInRunningApps(true); },
            { "editor 'Editor' /apps/editor.desktop P pid=- badge=3",
                "browser 'Browser' /apps/browser.desktop RA pid=101 badge=-",
                "files 'Files' /apps/files.desktop R pid=102 badge=-" } },
        { "the pinned application starts", [&] { openWindow(3, "editor", true); },
            { "editor 'Editor' /apps/editor.desktop PRA pid=103 badge=3",
                "browser 'Browser' /apps/browser.desktop R pid=101 badge=-",
                "files 'Files' /apps/files.desktop R pid=102 badge=-" } },
        { "the installed entry is renamed",
            [&] {
                // Only the editor's name changes; the item follows the new scan.
                install({ installedApp("editor", "Text Editor", editorFile),
                    installedApp("browser", "Browser", browserFile), installedApp("files", "Files", filesFile) });
            },
            { "editor 'Text Editor' /apps/editor.desktop PRA pid=103 badge=3",
                "browser 'Browser' /apps/browser.desktop R pid=101 badge=-",
                "files 'Files' /apps/files.desktop R pid=102 badge=-" } },
        { "the file manager is hidden again", [&] { preferences.setShowFinderInRunningApps(false); },
            { "editor 'Text Editor' /apps/editor.desktop PRA pid=103 badge=3",
                "browser 'Browser' /apps/browser.desktop R pid=101 badge=-" } },
        { "unpinning a running application keeps it, after the pinned ones",
            [&] { preferences.setPinnedBundleIDs({ "browser" }); },
            { "browser 'Browser' /apps/browser.desktop PR pid=101 badge=-",
                "editor 'Text Editor' /apps/editor.desktop RA pid=103 badge=3" } },
        { "an application quits", [&] { windows.remove(WindowId { 1 }); },
            { "browser 'Browser' /apps/browser.desktop P pid=- badge=-",
                "editor 'Text Editor' /apps/editor.desktop RA pid=103 badge=3" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Items are read right after each change, so every reaction to it must already have run by
        // then.
        EXPECT_EQ(describe(model->items()), strings(step.items));
    }
}

TEST_F(TaskbarViewModelTest, AnnouncesItemsOnlyWhenTheyChangeAndTheLayoutEveryTime)
{
    // Pinned before the spies start, so its own announcement is not counted.
    preferences.setPinnedBundleIDs({ "editor" });
    QSignalSpy items(model.get(), &TaskbarViewModel::itemsChanged);
    QSignalSpy layouts(model.get(), &TaskbarViewModel::layoutChanged);

    // A badge for an app not on the bar changes no item.
    badgeSource.send(":1.5", "application://elsewhere.desktop", { { "count", qint64(3) }, { "count-visible", true } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !badgeService.badges().isEmpty(); }));
    // Setting the height to its current value changes no item either, yet layoutChanged fires for
    // both of these, making two.
    preferences.setBarHeight(preferences.barHeight());
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(layouts.count(), 2);

    preferences.setPinnedBundleIDs({ "editor", "browser" });
    ASSERT_EQ(items.count(), 1);
    // The signal carries the new list itself, and it equals what items() then returns.
    EXPECT_EQ(describe(items.last().first().value<QList<TaskbarItem>>()), describe(model->items()));
}

TEST_F(TaskbarViewModelTest, LaysOutTheItemsInTheLengthTheViewReports)
{
    // Ten ids neither installed nor running, so each item is named by its id.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QStringLiteral("app%1").arg(i));
    preferences.setPinnedBundleIDs(ten);
    // Before the view reports a length, one item stays on the bar.
    EXPECT_EQ(describe(model->layout()), "(32, 1, 9)");

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* layout;
        int visible;
    };
    // Each layout reads as three numbers, the last two being the visible and overflow counts: at
    // width 300 the ten items no longer fit, so 7 show at 32 and 3 overflow. The first number
    // moves with width, bar height and icon scale.
    const QList<Step> steps {
        { "all fit", [&] { model->setAvailableWidth(500); }, "(40, 10, 0)", 10 },
        { "shrink", [&] { model->setAvailableWidth(380); }, "(34, 10, 0)", 10 },
        { "overflow", [&] { model->setAvailableWidth(300); }, "(32, 7, 3)", 7 },
        // The store announces before it stores: the reaction must use the handed values.
        { "a thinner bar",
            [&] {
                // The width goes back to 500 first, so the drop to 38 comes from the bar height
                // alone.
                model->setAvailableWidth(500);
                preferences.setBarHeight(40);
            },
            "(38, 10, 0)", 10 },
        { "a smaller scale", [&] { preferences.setIconScale(0.6); }, "(24, 10, 0)", 10 },
        { "a tall bar shrinks to fit",
            [&] {
                model->setAvailableWidth(400);
                preferences.setBarHeight(72);
                preferences.setIconScale(1.0);
            },
            "(36, 10, 0)", 10 },
        { "a larger scale overflows sooner", [&] { preferences.setIconScale(1.2); }, "(38.4, 8, 2)", 8 },
        { "one fewer fits again", [&] { preferences.setPinnedBundleIDs(ten.mid(1)); }, "(40, 9, 0)", 9 },
        { "an undefined length counts as none",
            [&] { model->setAvailableWidth(std::numeric_limits<double>::quiet_NaN()); }, "(38.4, 1, 8)", 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(describe(model->layout()), step.layout);
        const QList<TaskbarItem> visible = model->visibleItems();
        const QList<TaskbarItem> overflow = model->overflowItems();
        EXPECT_EQ(visible.size(), step.visible);
        // Visible followed by overflow gives back the full item list, so the split keeps order and
        // drops nothing.
        EXPECT_EQ(visible + overflow, model->items());
    }
    EXPECT_EQ(model->availableWidth(), 0);
}

TEST_F(TaskbarViewModelTest, AnUnchangedLengthDoesNotLayOutAgain)
{
    // Set before the spies, so this first change is not counted.
    model->setAvailableWidth(300);
    QSignalSpy layouts(model.get(), &TaskbarViewModel::layoutChanged);
    QSignalSpy widths(model.get(), &TaskbarViewModel::availableWidthChanged);
    model->setAvailableWidth(300);
    model->setAvailableWidth(-20);
    model->setAvailableWidth(0);
    // A repeated 300 announces nothing. -20 is taken as 0, which is one change, and the following
    // 0 is then unchanged, so one width signal and one layout in all.
    EXPECT_EQ(widths.count(), 1);
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(model->availableWidth(), 0);
}

} // namespace
