/*
 * Tests RunningAppsService, which follows a fake window system and a fake process inspector and
 * folds client windows into an ordered list of running applications. Windows are matched to
 * installed-app candidates, falling back to a wmclass: id, and only ordinary windows of other
 * processes are kept. An application is active when its active window, or the parent of an active
 * dialog, is really on screen. The fixture wires both fakes into the service, gives process 10 an
 * identity, loads the candidates and starts the service, so each test only adds, updates,
 * activates and removes windows.
 */
#include "core/services/RunningAppsService.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeWindowSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Windows with this pid belong to the service's own process and are left out of the list.
constexpr qint32 ownPid = 999;

// Builds a mapped, titled 400 x 300 window; each test changes single fields to move it away from
// the ordinary case.
ClientWindow normalWindow(quint32 id, qint32 pid, const QString& instance, const QString& cls)
{
    ClientWindow w;
    w.id = WindowId { id };
    w.pid = pid;
    w.wmInstance = instance;
    w.wmClass = cls;
    w.title = cls + QStringLiteral(" window");
    w.viewable = true;
    w.frame = QRect(10, 10, 400, 300);
    return w;
}

// Turned into match candidates by the fixture; windows of these programs are expected under the
// first field of each entry.
const QList<InstalledApp> installed {
    { "debian-xterm", "XTerm", "/usr/share/applications/debian-xterm.desktop", {}, "", "", "", { "xterm" } },
    { "firefox-esr", "Firefox ESR", "/usr/share/applications/firefox-esr.desktop", {}, "", "firefox-esr", "",
        { "firefox-esr", "%u" } },
};

class RunningAppsServiceTest : public ::testing::Test {
protected:
    RunningAppsServiceTest()
        : service(windows, processes, ownPid)
    {
        // Process 10's identity carries an executable path and arguments that match the first
        // installed entry.
        processes.identities[10] = { {}, {}, {}, "/usr/bin/xterm", { "xterm" } };
        service.setCandidates(appCandidatesOf(installed));
        // start begins following the window system; windows added before it, or after stop, are
        // not seen.
        service.start();
    }

    QStringList ids() const
    {
        QStringList result;
        for (const RunningApp& app : service.runningApps())
            result.append(app.bundleID);
        return result;
    }

    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService service;
};

// Applications are ordered by the first appearance of any of their windows. A window with no
// matching candidate is listed as wmclass: plus its class and named by that class.
TEST_F(RunningAppsServiceTest, GroupsWindowsByApplicationInOrderOfAppearance)
{
    windows.add(normalWindow(1, 10, "xterm", "XTerm"));
    windows.add(normalWindow(2, 20, "Navigator", "firefox-esr"));
    windows.add(normalWindow(3, 10, "xterm", "XTerm"));
    windows.add(normalWindow(4, 30, "mystery", "Mystery"));
    ASSERT_EQ(ids(), (QStringList { "debian-xterm", "firefox-esr", "wmclass:Mystery" }));
    EXPECT_EQ(service.runningApps()[0], (RunningApp { "debian-xterm", "XTerm", 10, false }));
    EXPECT_EQ(service.runningApps()[2].name, "Mystery");
    EXPECT_EQ(service.windowsOf("debian-xterm"), (QList<WindowId> { WindowId { 1 }, WindowId { 3 } }));

    // The first window going does not move its application while it has others.
    windows.remove(WindowId { 1 });
    EXPECT_EQ(ids(), (QStringList { "debian-xterm", "firefox-esr", "wmclass:Mystery" }));
    EXPECT_EQ(service.runningApps()[0].processIdentifier, 10);
    // Only when an application's last window goes does it leave the list, and a new window then
    // puts it at the end.
    windows.remove(WindowId { 3 });
    windows.add(normalWindow(5, 10, "xterm", "XTerm"));
    EXPECT_EQ(ids(), (QStringList { "firefox-esr", "wmclass:Mystery", "debian-xterm" }));
}

TEST_F(RunningAppsServiceTest, ListsOnlyOrdinaryWindowsOfOtherPrograms)
{
    struct Case {
        const char* name;
        std::function<void(ClientWindow&)> change;
    };
    // Each row changes one field of an otherwise ordinary window, and each resulting window must
    // keep the list empty.
    const Case excluded[] = {
        { "transient dialog", [](ClientWindow& w) { w.transientFor = WindowId { 100 }; } },
        { "dialog type", [](ClientWindow& w) { w.kind = WindowKind::Dialog; } },
        { "dock", [](ClientWindow& w) { w.kind = WindowKind::Dock; } },
        { "utility", [](ClientWindow& w) { w.kind = WindowKind::Utility; } },
        { "unknown type", [](ClientWindow& w) { w.kind = WindowKind::Other; } },
        { "skips the taskbar", [](ClientWindow& w) { w.skipTaskbar = true; } },
        { "Pellux's own", [](ClientWindow& w) { w.pid = ownPid; } },
    };
    quint32 id = 100;
    for (const Case& c : excluded) {
        SCOPED_TRACE(c.name);
        ClientWindow w = normalWindow(++id, 40, "thing", "Thing");
        c.change(w);
        windows.add(w);
        EXPECT_TRUE(service.runningApps().isEmpty());
        // Removed before the next row, so at most one window exists at a time.
        windows.remove(w.id);
    }
}

TEST_F(RunningAppsServiceTest, ActiveOnlyWithAWindowReallyOnScreen)
{
    struct Case {
        const char* name;
        std::function<void(ClientWindow&)> change;
        bool active;
    };
    // Active needs the active window to be unminimized, at least 40 by 40 in both dimensions, not
    // fully transparent, on the current desktop and mapped; exactly 40 by 40 passes.
    const Case cases[] = {
        { "plain window", [](ClientWindow&) {}, true },
        { "minimized", [](ClientWindow& w) { w.minimized = true; }, false },
        { "smaller than 40 x 40", [](ClientWindow& w) { w.frame = QRect(0, 0, 39, 300); }, false },
        { "exactly 40 x 40", [](ClientWindow& w) { w.frame = QRect(0, 0, 40, 40); }, true },
        { "fully transparent", [](ClientWindow& w) { w.opacity = 0.0; }, false },
        { "on another desktop", [](ClientWindow& w) { w.onCurrentDesktop = false; }, false },
        { "not mapped", [](ClientWindow& w) { w.viewable = false; }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientWindow w = normalWindow(1, 10, "xterm", "XTerm");
        c.change(w);
        windows.add(w);
        windows.activate(w.id);
        ASSERT_EQ(service.runningApps().size(), 1);
        EXPECT_EQ(service.runningApps()[0].isActive, c.active);
        windows.remove(w.id);
        // Clears the active window, so the next row starts with none.
        windows.activate(WindowId {});
    }
}

// The dialog is not listed itself, but while it is active it makes its parent's application
// active; minimizing the parent turns that off.
TEST_F(RunningAppsServiceTest, AnActiveDialogMakesItsApplicationActive)
{
    windows.add(normalWindow(1, 10, "xterm", "XTerm"));
    ClientWindow dialog = normalWindow(2, 10, "xterm", "XTerm");
    dialog.kind = WindowKind::Dialog;
    dialog.transientFor = WindowId { 1 };
    windows.add(dialog);
    windows.activate(dialog.id);
    ASSERT_EQ(service.runningApps().size(), 1);
    EXPECT_TRUE(service.runningApps()[0].isActive);

    ClientWindow minimized = normalWindow(1, 10, "xterm", "XTerm");
    minimized.minimized = true;
    // Updating with the same id replaces the stored window.
    windows.update(minimized);
    EXPECT_FALSE(service.runningApps()[0].isActive);
}

TEST_F(RunningAppsServiceTest, RelatedWindowsFollowTheWindowTheyNameWhateverTheOrder)
{
    // A dialog announced in the same batch as, and before, the window it belongs to.
    ClientWindow parent = normalWindow(1, 30, "mystery", "Mystery");
    ClientWindow dialog = normalWindow(2, 30, "mystery-dialog", "MysteryDialog");
    dialog.kind = WindowKind::Dialog;
    dialog.transientFor = parent.id;
    windows.add(dialog);
    windows.add(parent);
    // The dialog came first, yet takes its parent's id once the parent arrives.
    EXPECT_EQ(service.bundleIDOf(dialog.id), "wmclass:Mystery");

    // The parent turns out to be an xterm: its dialog goes along.
    parent.wmInstance = QStringLiteral("xterm");
    parent.wmClass = QStringLiteral("XTerm");
    windows.update(parent);
    EXPECT_EQ(ids(), QStringList { "debian-xterm" });
    EXPECT_EQ(service.bundleIDOf(dialog.id), "debian-xterm");

    windows.remove(parent.id);
    // With its parent gone the dialog falls back to its own class.
    EXPECT_EQ(service.bundleIDOf(dialog.id), "wmclass:MysteryDialog");
}

// The 40-point floor divides the frame's pixel size by the scale of the monitor it lies on. Here
// 60 pixels are 60 points at scale 1, but 30 points at scale 2, below the floor. Clearing the
// scales counts pixels as points again.
TEST_F(RunningAppsServiceTest, TheActiveFloorIsInPointsOfTheWindowsMonitor)
{
    service.setScreenScales(ScreenScales({ { QRect(0, 0, 1920, 1080), 1.0 }, { QRect(1920, 0, 3840, 2160), 2.0 } }));
    ClientWindow small = normalWindow(1, 10, "xterm", "XTerm");
    small.frame = QRect(100, 100, 60, 60);
    windows.add(small);
    windows.activate(small.id);
    EXPECT_TRUE(service.runningApps()[0].isActive) << "60 pixels are 60 points at 1x";
    // x 2500 lies within the second monitor, which starts at x 1920.
    small.frame.moveTo(2500, 100);
    windows.update(small);
    EXPECT_FALSE(service.runningApps()[0].isActive) << "60 pixels are 30 points at 2x";
    EXPECT_FALSE(service.hasOnScreenWindow("debian-xterm"));
    service.setScreenScales({});
    EXPECT_TRUE(service.runningApps()[0].isActive);
}

TEST_F(RunningAppsServiceTest, AnUnlistedEntryStillNamesItsWindows)
{
    // NoDisplay entries are candidates too: the menu hides them, the bar does not.
    service.setCandidates({ { .desktopId = "hidden-helper", .startupWmClass = "Helper", .name = "Helper Tool" } });
    windows.add(normalWindow(1, 40, "helper", "Helper"));
    EXPECT_EQ(service.runningApps().value(0), (RunningApp { "hidden-helper", "Helper Tool", 40, false }));
}

// A new title and activating an unknown window leave the list as it was, so nothing is published;
// activating the listed window flips isActive and publishes once.
TEST_F(RunningAppsServiceTest, PublishesOnlyRealChanges)
{
    QSignalSpy published(&service, &RunningAppsService::runningAppsChanged);
    windows.add(normalWindow(1, 10, "xterm", "XTerm"));
    EXPECT_EQ(published.count(), 1);
    ClientWindow retitled = normalWindow(1, 10, "xterm", "XTerm");
    retitled.title = QStringLiteral("vim");
    windows.update(retitled);
    windows.activate(WindowId { 77 });
    EXPECT_EQ(published.count(), 1);
    windows.activate(WindowId { 1 });
    EXPECT_EQ(published.count(), 2);
}

TEST_F(RunningAppsServiceTest, AWindowActiveOnArrivalIsPublishedOnce)
{
    QSignalSpy published(&service, &RunningAppsService::runningAppsChanged);
    // Arriving and becoming active together must produce one publication, with the application
    // already active.
    windows.addActive(normalWindow(1, 10, "xterm", "XTerm"));
    ASSERT_EQ(published.count(), 1);
    EXPECT_TRUE(service.runningApps()[0].isActive);
}

// Before any candidates the window is named by its class; setCandidates then matches the existing
// windows again.
TEST_F(RunningAppsServiceTest, MatchesAgainWhenTheInstalledApplicationsArrive)
{
    RunningAppsService fresh(windows, processes, ownPid);
    fresh.start();
    windows.add(normalWindow(1, 10, "xterm", "XTerm"));
    EXPECT_EQ(fresh.runningApps().value(0).bundleID, "wmclass:XTerm");
    fresh.setCandidates(appCandidatesOf(installed));
    EXPECT_EQ(fresh.runningApps().value(0).bundleID, "debian-xterm");
    EXPECT_EQ(fresh.runningApps().value(0).name, "XTerm");
}

// Process identities are looked up once per pid; activating ids 0 and 1 in turn causes no further
// lookups.
TEST_F(RunningAppsServiceTest, ReadsEachProcessOnce)
{
    windows.add(normalWindow(1, 10, "xterm", "XTerm"));
    const int lookups = processes.lookups;
    for (int i = 0; i < 5; ++i)
        windows.activate(WindowId { quint32(i % 2) });
    EXPECT_EQ(processes.lookups, lookups);
}

TEST_F(RunningAppsServiceTest, StopsFollowingTheWindowSystem)
{
    // After stop, window-system changes no longer reach the list.
    service.stop();
    windows.add(normalWindow(1, 10, "xterm", "XTerm"));
    EXPECT_TRUE(service.runningApps().isEmpty());
}

} // namespace
