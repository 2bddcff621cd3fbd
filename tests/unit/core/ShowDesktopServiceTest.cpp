/*
 * Tests the show-desktop toggle against a fake window system that records each minimize and
 * activate request and, with appliesRequests set, also carries it out. The Desktop fixture sets up
 * three visible application windows in a known stacking order, beside windows the service must
 * leave alone. A test calls showDesktop or toggle, optionally changes the fake meanwhile, then
 * calls restore and reads the recorded requests. Restoring must bring back only windows the
 * service itself minimized that are still there and still minimized, and it must activate the
 * front one last.
 */
#include "core/features/showdesktop/ShowDesktopService.h"
#include "fakes/FakeWindowSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The pid handed to the service as its own; windows carrying it, such as ownBar and ownSettings,
// get no request in these tests.
constexpr qint32 ownPid = 999;

// A visible framed window of the given process; callers alter single fields of it through changed.
ClientWindow appWindow(quint32 id, qint32 pid)
{
    ClientWindow w;
    w.id = WindowId { id };
    w.pid = pid;
    w.viewable = true;
    w.frame = QRect(100, 100, 600, 400);
    return w;
}

// The window is taken by value, so each call edits and returns its own copy.
ClientWindow changed(ClientWindow w, const std::function<void(ClientWindow&)>& change)
{
    change(w);
    return w;
}

const WindowId editor { 1 }, browser { 2 }, terminal { 3 };
const WindowId userMinimized { 4 }, elsewhere { 5 }, dialog { 6 }, ownBar { 7 }, ownSettings { 8 };

// Three visible application windows beside ones that are never touched.
struct Desktop {
    Desktop()
    {
        // Without this the fake only records requests, and activeWindow and minimized would not
        // follow what the service asked for.
        windows.appliesRequests = true;
        windows.add(appWindow(editor.value, 10));
        windows.add(appWindow(browser.value, 20));
        windows.add(appWindow(terminal.value, 30));
        // Already minimized by the user before the service acts, so it is neither minimized nor
        // restored by it.
        windows.add(changed(appWindow(userMinimized.value, 10), [](ClientWindow& w) {
            w.minimized = true;
            w.viewable = false;
        }));
        windows.add(changed(appWindow(elsewhere.value, 20), [](ClientWindow& w) {
            w.onCurrentDesktop = false;
            w.viewable = false;
        }));
        // A dialog transient for the editor; no expected request list includes it.
        windows.add(changed(appWindow(dialog.value, 10), [](ClientWindow& w) {
            w.kind = WindowKind::Dialog;
            w.transientFor = editor;
        }));
        windows.add(changed(appWindow(ownBar.value, ownPid), [](ClientWindow& w) {
            w.kind = WindowKind::Dock;
            w.skipTaskbar = true;
        }));
        windows.add(appWindow(ownSettings.value, ownPid));
        // Used last to first: the editor is in front, the terminal behind the browser.
        windows.activate(terminal);
        windows.activate(browser);
        windows.activate(editor);
    }

    // Ids of the recorded requests of one kind, in the order they were made.
    QList<WindowId> requested(const QString& kind) const
    {
        QList<WindowId> ids;
        for (const auto& [request, id] : windows.requests)
            if (request == kind)
                ids.append(id);
        return ids;
    }

    // Checks that the window exists first, so a removed id counts as not minimized.
    bool isMinimized(WindowId id) const { return windows.window(id) && windows.window(id)->minimized; }

    FakeWindowSystem windows;
    // Declared after windows because members are initialised in declaration order and the service
    // takes the fake.
    ShowDesktopService service { windows, ownPid };
};

class ShowDesktopServiceTest : public ::testing::Test, protected Desktop { };

// Windows go down back to front (terminal, browser, editor), and restore activates them in that
// same order, so the editor ends up active again.
TEST_F(ShowDesktopServiceTest, RestoresExactlyTheWindowsItMinimizedFrontOneLast)
{
    service.showDesktop();
    EXPECT_TRUE(service.isDesktopShown());
    EXPECT_EQ(requested("minimize"), (QList<WindowId> { terminal, browser, editor }));

    windows.requests.clear();
    service.restore();
    EXPECT_FALSE(service.isDesktopShown());
    EXPECT_EQ(requested("activate"), (QList<WindowId> { terminal, browser, editor }));
    EXPECT_EQ(windows.activeWindow(), editor);
    EXPECT_TRUE(isMinimized(userMinimized)) << "the user's own minimized window stays down";
    // After the clear, exactly the three activations are recorded.
    EXPECT_EQ(windows.requests.size(), 3) << "nothing else, Pellux's windows included, is touched";
}

TEST_F(ShowDesktopServiceTest, WhatHappensMeanwhileDecidesWhatComesBack)
{
    struct Case {
        const char* name;
        std::function<void(FakeWindowSystem&)> meanwhile;
        QList<WindowId> activated;
    };
    // A closed window is skipped. A window the user activated is no longer minimized, so it is
    // skipped. A new window was never remembered. An id reused by another process (pid 50) is not
    // activated even though it is minimized.
    const Case cases[] = {
        { "nothing", [](FakeWindowSystem&) {}, { terminal, browser, editor } },
        { "a remembered window closed", [](FakeWindowSystem& w) { w.remove(browser); }, { terminal, editor } },
        { "the user brought one back", [](FakeWindowSystem& w) { w.requestActivate(terminal); }, { browser, editor } },
        { "a new window opened", [](FakeWindowSystem& w) { w.add(appWindow(9, 40)); }, { terminal, browser, editor } },
        { "a closed window's id reused by a minimized stranger",
            [](FakeWindowSystem& w) {
                w.remove(browser);
                w.add(changed(appWindow(browser.value, 50), [](ClientWindow& c) { c.minimized = true; }));
            },
            { terminal, editor } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Desktop for each case, so requests and window state from one case do not carry
        // into the next.
        Desktop fresh;
        fresh.service.showDesktop();
        c.meanwhile(fresh.windows);
        EXPECT_TRUE(fresh.service.isDesktopShown()) << "only the toggle ends the shown desktop";
        fresh.windows.requests.clear();
        fresh.service.restore();
        EXPECT_EQ(fresh.requested("activate"), c.activated);
        EXPECT_FALSE(fresh.service.isDesktopShown());
    }
}

TEST_F(ShowDesktopServiceTest, ToggleAlternatesAndAnnouncesEachChange)
{
    // The spy records each isDesktopShownChanged with its new value as the first argument.
    QSignalSpy spy(&service, &ShowDesktopService::isDesktopShownChanged);
    service.toggle();
    EXPECT_EQ(requested("minimize").size(), 3);
    service.toggle();
    EXPECT_EQ(requested("activate").size(), 3);
    service.toggle();
    EXPECT_EQ(requested("minimize").size(), 6);
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ((QList<bool> { spy[0][0].toBool(), spy[1][0].toBool(), spy[2][0].toBool() }),
        (QList<bool> { true, false, true }));
}

// With no windows there is nothing to request, yet the shown flag still flips on each toggle.
TEST(ShowDesktopServiceEmptyTest, WithNoWindowsTheFlagStillToggles)
{
    FakeWindowSystem windows;
    ShowDesktopService service(windows, ownPid);
    service.toggle();
    EXPECT_TRUE(service.isDesktopShown());
    service.toggle();
    EXPECT_FALSE(service.isDesktopShown());
    EXPECT_TRUE(windows.requests.isEmpty());
}

} // namespace
