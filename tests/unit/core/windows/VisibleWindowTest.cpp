/*
 * Tests VisibleWindow's predicates on windows built from a few facts. showsItsApplication and
 * reaches with previewFloor compare the frame's size in points, which is pixels divided by the
 * monitor's scale, with a scale of 0 treated as 1. isApplicationWindow decides which windows
 * belong on a taskbar by kind, transient parent, skip-taskbar flag and owning pid.
 */
#include "core/features/windows/VisibleWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The defaults describe an ordinary window: 400 x 300 pixels at 1x, viewable on the current
// desktop, not minimized and fully opaque.
struct Facts {
    QSize pixels { 400, 300 };
    double scale = 1.0;
    bool viewable = true;
    bool onCurrentDesktop = true;
    bool minimized = false;
    double opacity = 1.0;
};

// Only the frame size and the four state flags come from Facts; the id and position are the same
// for every case.
ClientWindow windowWith(const Facts& f)
{
    ClientWindow window;
    window.id = WindowId { 7 };
    window.frame = QRect(QPoint(50, 60), f.pixels);
    window.viewable = f.viewable;
    window.onCurrentDesktop = f.onCurrentDesktop;
    window.minimized = f.minimized;
    window.opacity = f.opacity;
    return window;
}

// Two floors, in points: from 40 x 40 a window shows its application is at work (the active mark),
// from 100 x 100 it is worth a preview. A window between them marks its application active
// without getting a preview.
TEST(VisibleWindow, BothFloorsInPointsAtTheMonitorsScale)
{
    struct Case {
        const char* name;
        Facts facts;
        bool active;
        bool previewed;
    };
    // Both width and height must reach a floor, so a window 39 pixels in either direction fails.
    // At 1.5x, 60 pixels are 40 points. A window that is not viewable (minimized, on another
    // desktop or unmapped) still gets a preview but does not mark its application active, and a
    // fully transparent window gets neither.
    const Case cases[] = {
        { "an ordinary window", {}, true, true },
        { "40 x 40: active, too small to preview", { .pixels = { 40, 40 } }, true, false },
        { "39 wide: neither", { .pixels = { 39, 300 } }, false, false },
        { "39 high: neither", { .pixels = { 300, 39 } }, false, false },
        { "100 x 100: both", { .pixels = { 100, 100 } }, true, true },
        { "99 high: active only", { .pixels = { 300, 99 } }, true, false },
        { "2x: 80 x 80 pixels are 40 x 40 points", { .pixels = { 80, 80 }, .scale = 2.0 }, true, false },
        { "2x: 79 pixels are under 40 points", { .pixels = { 79, 200 }, .scale = 2.0 }, false, false },
        { "2x: 200 x 200 pixels are 100 x 100 points", { .pixels = { 200, 200 }, .scale = 2.0 }, true, true },
        { "2x: 199 pixels are under 100 points", { .pixels = { 199, 400 }, .scale = 2.0 }, true, false },
        { "1.5x: 60 pixels are 40 points", { .pixels = { 60, 60 }, .scale = 1.5 }, true, false },
        { "a scale of nothing counts as 1x", { .pixels = { 40, 40 }, .scale = 0.0 }, true, false },
        { "fully transparent: neither", { .opacity = 0.0 }, false, false },
        { "minimized: previewed, not active", { .viewable = false, .minimized = true }, false, true },
        { "on another desktop: previewed, not active", { .viewable = false, .onCurrentDesktop = false }, false, true },
        { "unmapped: previewed, not active", { .viewable = false }, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClientWindow window = windowWith(c.facts);
        // The scale is passed next to the window rather than stored in it, so the same frame can
        // be judged at any monitor scale.
        EXPECT_EQ(VisibleWindow::showsItsApplication(window, c.facts.scale), c.active);
        EXPECT_EQ(VisibleWindow::reaches(window, VisibleWindow::previewFloor, c.facts.scale), c.previewed);
    }
}

TEST(VisibleWindow, ApplicationWindowsAreTheOnesATaskbarLists)
{
    constexpr qint32 ownPid = 500;
    struct Case {
        const char* name;
        std::function<void(ClientWindow&)> change;
        bool listed;
    };
    // Dialogs, docks, windows transient for another, skip-taskbar windows and windows of the own
    // process are left out; a minimized normal window is kept.
    const Case cases[] = {
        { "a normal window", [](ClientWindow&) {}, true },
        { "a dialog", [](ClientWindow& w) { w.kind = WindowKind::Dialog; }, false },
        { "a normal window transient for another", [](ClientWindow& w) { w.transientFor = WindowId { 3 }; }, false },
        { "skip taskbar", [](ClientWindow& w) { w.skipTaskbar = true; }, false },
        { "one of Pellux's own", [](ClientWindow& w) { w.pid = ownPid; }, false },
        { "a dock", [](ClientWindow& w) { w.kind = WindowKind::Dock; }, false },
        { "minimized still belongs on the bar", [](ClientWindow& w) { w.minimized = true; }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientWindow window = windowWith({});
        // pid 42 differs from ownPid, so only each case's change decides the outcome.
        window.pid = 42;
        c.change(window);
        EXPECT_EQ(VisibleWindow::isApplicationWindow(window, ownPid), c.listed);
    }
    ClientWindow ownButUnknown = windowWith({});
    ownButUnknown.pid = ownPid;
    // With an own pid of 0, no window is left out for its pid, even one whose pid equals ownPid.
    EXPECT_TRUE(VisibleWindow::isApplicationWindow(ownButUnknown, 0)) << "own pid 0 counts every program";
}

} // namespace
