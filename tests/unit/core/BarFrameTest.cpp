/*
 * Checks frameForBar, which takes a monitor's frame, the part of it that other panels leave
 * visible, an edge and a bar height, and returns the rectangle the bar should occupy. All cases
 * live in one table and run through a single test. SCOPED_TRACE labels each row, so a failing
 * comparison names its case.
 */
#include "core/models/BarFrame.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the monitor frame, its visible part, the edge, the requested height and
// the rectangle frameForBar must return.
struct Case {
    const char* name;
    QRect frame;
    QRect visible;
    BarPosition position;
    double height;
    QRect expected;
};

// Frame 1920 x 1080; a 25-pixel panel along the top where noted.
const QRect monitor(0, 0, 1920, 1080);
// With the 25-pixel top panel in place, the visible area runs from y 25 down to the frame's
// bottom, which is 1055 pixels.
const QRect underTopPanel(0, 25, 1920, 1055);

// Bottom bars sit at the frame's bottom minus the height, 1080 - 48 = 1032, even when a bottom
// panel shrinks the visible area. Side bars start one pixel above the visible top, 25 - 1 = 24,
// but never above the frame's top, and run to the frame's bottom, 1080 - 24 = 1056. Heights are
// rounded and kept between 1 and the frame's height, and a NaN height is expected to give 48.
const Case cases[] = {
    { "bottom, top panel", monitor, underTopPanel, BarPosition::Bottom, 48, { 0, 1032, 1920, 48 } },
    { "top sits under the top panel", monitor, underTopPanel, BarPosition::Top, 48, { 0, 25, 1920, 48 } },
    { "left reaches one pixel into the top panel", monitor, underTopPanel, BarPosition::Left, 48, { 0, 24, 48, 1056 } },
    { "right", monitor, underTopPanel, BarPosition::Right, 48, { 1872, 24, 48, 1056 } },
    { "bottom, nothing else", monitor, monitor, BarPosition::Bottom, 48, { 0, 1032, 1920, 48 } },
    { "top, nothing else", monitor, monitor, BarPosition::Top, 48, { 0, 0, 1920, 48 } },
    { "left never leaves its monitor", monitor, monitor, BarPosition::Left, 48, { 0, 0, 48, 1080 } },
    { "right, nothing else", monitor, monitor, BarPosition::Right, 56, { 1864, 0, 56, 1080 } },
    { "second monitor to the right", { 1920, 0, 1280, 1024 }, { 1920, 0, 1280, 1024 }, BarPosition::Bottom, 40,
        { 1920, 984, 1280, 40 } },
    { "monitor below another", { 0, 1080, 1920, 1080 }, { 0, 1080, 1920, 1080 }, BarPosition::Left, 48,
        { 0, 1080, 48, 1080 } },
    { "bottom ignores a panel at the bottom", monitor, { 0, 0, 1920, 1050 }, BarPosition::Bottom, 48,
        { 0, 1032, 1920, 48 } },
    { "fractional height rounds", monitor, monitor, BarPosition::Bottom, 47.6, { 0, 1032, 1920, 48 } },
    { "zero height keeps one pixel", monitor, monitor, BarPosition::Bottom, 0, { 0, 1079, 1920, 1 } },
    { "huge height stops at the monitor", monitor, monitor, BarPosition::Top, 5000, { 0, 0, 1920, 1080 } },
    { "not-a-number height", monitor, monitor, BarPosition::Bottom, std::nan(""), { 0, 1032, 1920, 48 } },
};

TEST(BarFrame, PlacesTheBarOnItsEdge)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frameForBar(c.frame, c.visible, c.position, c.height), c.expected);
    }
}

} // namespace
