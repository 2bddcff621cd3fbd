/*
 * Checks menuFrame, which places the 400-pixel-wide menu against the bar, and menuArea, the free
 * area the menu may use. A menu is 480 tall in Standard mode or stretches in Full mode. It sits at
 * the start button's end of the bar, and both tray placements count as the far end. The expected
 * rectangles are worked from a 1920 x 1080 monitor, a top panel and 48-pixel bars.
 */
#include "core/features/startmenu/MenuFrame.h"

#include <gtest/gtest.h>

namespace {

// One placement: bar side, button placement and height mode, with the rectangle the menu must get.
struct Case {
    const char* name;
    BarPosition position;
    MenuButtonPlacement placement;
    MenuHeightMode height;
    QRect expected;
};

// A 1920 x 1080 monitor with another program's 25-pixel panel along its top; bars 48 thick.
const QRect monitor(0, 0, 1920, 1080);
// The monitor's free area below the 25-pixel panel: 1080 - 25 = 1055 tall.
const QRect underTopPanel(0, 25, 1920, 1055);

// Short aliases keep the table rows on one line.
constexpr auto Start = MenuButtonPlacement::Start;
constexpr auto BeforeTray = MenuButtonPlacement::BeforeTray;
constexpr auto AfterTray = MenuButtonPlacement::AfterTray;
constexpr auto Standard = MenuHeightMode::Standard;
constexpr auto Full = MenuHeightMode::Full;

// With a bottom bar, the bar's top edge is at 1080 - 48 = 1032, so a standard menu starts at 1032
// - 480 = 552, and at the right x = 1920 - 400 = 1520. A full menu starts at 24 and is 1032 - 24 =
// 1008 tall. A top bar ends at 25 + 48 = 73. A left bar's far end puts y at 1080 - 480 = 600. A
// right bar puts x at 1920 - 48 - 400 = 1472.
const Case cases[] = {
    { "bottom, start: on the bar at the left", BarPosition::Bottom, Start, Standard, { 0, 552, 400, 480 } },
    { "bottom, before the tray: at the right", BarPosition::Bottom, BeforeTray, Standard, { 1520, 552, 400, 480 } },
    { "bottom, after the tray: at the right", BarPosition::Bottom, AfterTray, Standard, { 1520, 552, 400, 480 } },
    { "bottom, full: up to one pixel into the top panel", BarPosition::Bottom, Start, Full, { 0, 24, 400, 1008 } },
    { "bottom, full, at the right", BarPosition::Bottom, AfterTray, Full, { 1520, 24, 400, 1008 } },
    { "top: under the bar", BarPosition::Top, Start, Standard, { 0, 73, 400, 480 } },
    { "top, at the right", BarPosition::Top, BeforeTray, Standard, { 1520, 73, 400, 480 } },
    { "top, full: down to the free area's bottom", BarPosition::Top, Start, Full, { 0, 73, 400, 1007 } },
    { "top, full, at the right", BarPosition::Top, AfterTray, Full, { 1520, 73, 400, 1007 } },
    { "left, start: at the top of the free area", BarPosition::Left, Start, Standard, { 48, 25, 400, 480 } },
    { "left, far end: at the monitor's bottom", BarPosition::Left, AfterTray, Standard, { 48, 600, 400, 480 } },
    { "left, full: as tall as the bar", BarPosition::Left, Start, Full, { 48, 24, 400, 1056 } },
    { "left, full, far end", BarPosition::Left, BeforeTray, Full, { 48, 24, 400, 1056 } },
    { "right, start", BarPosition::Right, Start, Standard, { 1472, 25, 400, 480 } },
    { "right, far end", BarPosition::Right, AfterTray, Standard, { 1472, 600, 400, 480 } },
    { "right, full", BarPosition::Right, Start, Full, { 1472, 24, 400, 1056 } },
};

TEST(MenuFrame, StandsAgainstTheBarAtTheStartButtonsEnd)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row shares the monitor, the free area under the panel and the 48-pixel thickness.
        EXPECT_EQ(menuFrame({ monitor, underTopPanel, c.position, 48, c.placement, c.height }), c.expected);
    }
}

struct MonitorCase {
    const char* name;
    MenuFrameInput input;
    QRect expected;
};

TEST(MenuFrame, FollowsTheMonitorAndTheBarsRealThickness)
{
    // The second monitor starts at x 1920, so its right edge is 3200. A 40-pixel bottom bar puts
    // the far-end menu at x = 3200 - 400 = 2800 and y = 1024 - 40 - 480 = 504.
    const QRect second(1920, 0, 1280, 1024);
    // A 47.6 bar rounds to 48. A monitor 400 tall shrinks the menu to 400 - 48 = 352. A 300-wide
    // monitor narrows it to 300, with y = 600 - 48 - 480 = 72.
    const MonitorCase cases[] = {
        { "nothing above: full height reaches the monitor's top",
            { monitor, monitor, BarPosition::Bottom, 48, Start, Full }, { 0, 0, 400, 1032 } },
        { "left, nothing above", { monitor, monitor, BarPosition::Left, 48, Start, Full }, { 48, 0, 400, 1080 } },
        { "the second monitor, bottom, far end", { second, second, BarPosition::Bottom, 40, AfterTray, Standard },
            { 2800, 504, 400, 480 } },
        { "the second monitor, right", { second, second, BarPosition::Right, 40, Start, Standard },
            { 2760, 0, 400, 480 } },
        { "a panel at the bottom ends a left menu above it",
            { monitor, { 0, 0, 1920, 1050 }, BarPosition::Left, 48, Start, Full }, { 48, 0, 400, 1050 } },
        { "a fractional height rounds as the bar does", { monitor, monitor, BarPosition::Top, 47.6, Start, Standard },
            { 0, 48, 400, 480 } },
        { "a monitor lower than the menu keeps it on the monitor",
            { { 0, 0, 800, 400 }, { 0, 0, 800, 400 }, BarPosition::Bottom, 48, Start, Standard }, { 0, 0, 400, 352 } },
        { "a monitor narrower than the menu",
            { { 0, 0, 300, 600 }, { 0, 0, 300, 600 }, BarPosition::Bottom, 48, AfterTray, Standard },
            { 0, 72, 300, 480 } },
    };
    for (const MonitorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuFrame(c.input), c.expected);
    }
}

TEST(MenuFrame, ItsAreaIsTheFreePartOfTheMonitorLessTheBar)
{
    // Bottom: the free area from y 25 minus the bar, 1055 - 48 = 1007 tall. Top: it starts at 73.
    // Left and right: 1920 - 48 = 1872 wide.
    const struct {
        BarPosition position;
        QRect expected;
    } cases[] = {
        { BarPosition::Bottom, { 0, 25, 1920, 1007 } },
        { BarPosition::Top, { 0, 73, 1920, 1007 } },
        { BarPosition::Left, { 48, 25, 1872, 1055 } },
        { BarPosition::Right, { 0, 25, 1872, 1055 } },
    };
    for (const auto& c : cases) {
        // The position is traced as a number.
        SCOPED_TRACE(int(c.position));
        const MenuFrameInput input { monitor, underTopPanel, c.position, 48, Start, Standard };
        EXPECT_EQ(menuArea(input), c.expected);
        // For each bar side, the standard frame lies inside the area.
        EXPECT_TRUE(menuArea(input).contains(menuFrame(input)));
    }
}

} // namespace
