/*
 * Checks FlyoutPlacement, which positions a flyout next to its bar. frame takes the anchor, the
 * bar rectangle, the wanted size, the bar's side and the screen's available area, and returns a
 * pixel rectangle. entranceFrame shifts a finished frame for the opening, and clamp bounds a
 * value. The frame cases run through one loop under SCOPED_TRACE, so a failure names its case.
 * Together they pin down a one-pixel gap between flyout and bar, centring on the anchor along the
 * bar, and an 8-pixel margin from the area's edges.
 */
#include "core/models/FlyoutPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A 1920 x 1080 monitor with nothing else reserving space; bars 48 pixels thick.
const QRect monitor(0, 0, 1920, 1080);
// Each bar is 48 thick against one monitor edge. With QRect's inclusive bottom, bottomBar covers
// rows 1032 to 1079.
const QRect bottomBar(0, 1032, 1920, 48);
const QRect topBar(0, 0, 1920, 48);
const QRect leftBar(0, 0, 48, 1080);
const QRect rightBar(1872, 0, 48, 1080);

// One placement case: the arguments to frame in call order, after the name, and the rectangle
// frame must return.
struct FrameCase {
    const char* name;
    QRect anchor;
    QRect bar;
    QSizeF size;
    BarPosition position;
    QRect screen;
    QRect expected;
};

// First case traced: the anchor's centre is 900 + 40 / 2 = 920, so x = 920 - 200 / 2 = 820; the
// flyout must leave row 1031 free above the bar at 1032, so y = 1032 - 1 - 100 = 931. In the
// far-end case 1900 - 100 = 1800 is cut to 1920 - 8 - 200 = 1712. A size wider than the area less
// both margins puts the low bound 8 first. NaN and negative sizes become 0, giving an empty
// rectangle at 920, 1031, and a width of 1e300 comes out as 1 << 20.
const FrameCase frameCases[] = {
    { "bottom: centred on the anchor, one pixel above the bar", { 900, 1036, 40, 40 }, bottomBar, { 200, 100 },
        BarPosition::Bottom, monitor, { 820, 931, 200, 100 } },
    { "fractional sizes round up", { 900, 1036, 40, 40 }, bottomBar, { 199.2, 99.01 }, BarPosition::Bottom, monitor,
        { 820, 931, 200, 100 } },
    { "wider than the area starts 8 pixels from its left", { 900, 1036, 40, 40 }, bottomBar, { 2000, 100 },
        BarPosition::Bottom, monitor, { 8, 931, 2000, 100 } },
    { "anchor at the far end keeps the right edge 8 inside", { 1880, 1036, 40, 40 }, bottomBar, { 200, 100 },
        BarPosition::Bottom, monitor, { 1712, 931, 200, 100 } },
    { "anchor at the start keeps the left edge 8 inside", { 0, 1036, 40, 40 }, bottomBar, { 200, 100 },
        BarPosition::Bottom, monitor, { 8, 931, 200, 100 } },
    { "top: one pixel below the bar", { 900, 4, 40, 40 }, topBar, { 200, 100 }, BarPosition::Top, monitor,
        { 820, 49, 200, 100 } },
    { "top bar under another top panel", { 900, 29, 40, 40 }, { 0, 25, 1920, 48 }, { 200, 100 }, BarPosition::Top,
        { 0, 25, 1920, 1055 }, { 820, 74, 200, 100 } },
    { "left: one pixel right of the bar, centred on the anchor", { 4, 500, 40, 40 }, leftBar, { 300, 200 },
        BarPosition::Left, monitor, { 49, 420, 300, 200 } },
    { "taller than the area keeps its top 8 inside", { 4, 500, 40, 40 }, leftBar, { 300, 2000 }, BarPosition::Left,
        monitor, { 49, 8, 300, 2000 } },
    { "right: one pixel left of the bar", { 1876, 500, 40, 40 }, rightBar, { 300, 200 }, BarPosition::Right, monitor,
        { 1571, 420, 300, 200 } },
    { "right, anchor near the bottom keeps 8 above the bottom", { 1876, 1030, 40, 40 }, rightBar, { 300, 200 },
        BarPosition::Right, monitor, { 1571, 872, 300, 200 } },
    { "second monitor: margins measured from its own edges", { 1925, 988, 32, 32 }, { 1920, 984, 1280, 40 },
        { 200, 100 }, BarPosition::Bottom, { 1920, 0, 1280, 1024 }, { 1928, 883, 200, 100 } },
    { "negative and not-a-number sizes count as nothing", { 900, 1036, 40, 40 }, bottomBar,
        { -5, std::numeric_limits<double>::quiet_NaN() }, BarPosition::Bottom, monitor, { 920, 1031, 0, 0 } },
    { "an absurd size stays arithmetic", { 900, 1036, 40, 40 }, bottomBar, { 1e300, 100 }, BarPosition::Bottom, monitor,
        { 8, 931, 1 << 20, 100 } },
};

TEST(FlyoutPlacement, PlacesTheFlyoutAgainstItsBarInsideTheScreenArea)
{
    for (const FrameCase& c : frameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FlyoutPlacement::frame(c.anchor, c.bar, c.size, c.position, c.screen), c.expected);
    }
}

// Each side moves the finished frame 12 pixels towards its bar, keeping the size: bottom adds to
// y, top subtracts from y, left subtracts from x and right adds to x.
TEST(FlyoutPlacement, EntranceStartsTwelvePixelsTowardsTheBar)
{
    const QRect target(100, 200, 300, 150);
    const struct {
        BarPosition position;
        QRect expected;
    } cases[] = {
        { BarPosition::Bottom, { 100, 212, 300, 150 } },
        { BarPosition::Top, { 100, 188, 300, 150 } },
        { BarPosition::Left, { 88, 200, 300, 150 } },
        { BarPosition::Right, { 112, 200, 300, 150 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        EXPECT_EQ(FlyoutPlacement::entranceFrame(target, c.position), c.expected);
    }
}

TEST(FlyoutPlacement, ClampLetsTheLowBoundWinWhenTheRangeIsEmpty)
{
    EXPECT_EQ(FlyoutPlacement::clamp(5, 0, 10), 5);
    EXPECT_EQ(FlyoutPlacement::clamp(-3, 0, 10), 0);
    EXPECT_EQ(FlyoutPlacement::clamp(12, 0, 10), 10);
    // Here the range 8 to 2 is empty and the result is the low bound, matching the frame cases
    // where an oversized flyout sits at the 8-pixel margin.
    EXPECT_EQ(FlyoutPlacement::clamp(5, 8, 2), 8);
}

} // namespace
