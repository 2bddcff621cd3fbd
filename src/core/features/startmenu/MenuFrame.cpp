/*
 * Works out the Start menu's rectangle, and the area it and its shadow may use, from the monitor,
 * the monitor's free area, the bar's position and thickness, and the menu settings. Both functions
 * get the bar's rectangle from frameForBar, so the menu and the bar agree on the bar's real
 * thickness. The menu is placed against the bar's inner edge and then clipped to the monitor.
 */
#include "MenuFrame.h"

#include "core/models/BarFrame.h"

#include <algorithm>

namespace {

int bottomOf(const QRect& rect)
{
    // One past the last row, unlike QRect::bottom(), so a rectangle placed here touches without
    // overlapping.
    return rect.y() + rect.height();
}

int rightOf(const QRect& rect)
{
    return rect.x() + rect.width();
}

// Top and height of a menu beside a vertical bar, which runs the monitor's whole height.
std::pair<int, int> besideVerticalBar(const MenuFrameInput& in, const QRect& bar, bool atStart)
{
    // Full height runs from the bar's top to the free area's bottom. Standard height sits at the
    // free area's top at the start, or ends at the monitor's bottom at the far end.
    if (in.heightMode == MenuHeightMode::Full)
        return { bar.y(), bottomOf(in.visibleFrame) - bar.y() };
    return { atStart ? in.visibleFrame.y() : bottomOf(in.screen) - standardMenuHeight, standardMenuHeight };
}

} // namespace

QRect menuFrame(const MenuFrameInput& in)
{
    // The bar's own rounding and limits give its real thickness.
    const QRect bar = frameForBar(in.screen, in.visibleFrame, in.position, in.barHeight);
    const bool atStart = in.placement == MenuButtonPlacement::Start;
    const bool full = in.heightMode == MenuHeightMode::Full;
    // For a monitor at x 0 and 1920 wide, the start gives x 0 and the far end gives x 1520.
    const int alongStart = atStart ? in.screen.x() : rightOf(in.screen) - menuWidth;
    QRect frame;
    switch (in.position) {
    case BarPosition::Bottom: {
        // Full height reaches one pixel into a panel at the top, as vertical bars do.
        const int top = full ? std::max(in.screen.y(), in.visibleFrame.y() - 1) : bar.y() - standardMenuHeight;
        frame = QRect(alongStart, top, menuWidth, bar.y() - top);
        break;
    }
    case BarPosition::Top: {
        const int top = bottomOf(bar);
        frame = QRect(alongStart, top, menuWidth, full ? bottomOf(in.visibleFrame) - top : standardMenuHeight);
        break;
    }
    case BarPosition::Left: {
        const auto [top, height] = besideVerticalBar(in, bar, atStart);
        frame = QRect(rightOf(bar), top, menuWidth, height);
        break;
    }
    case BarPosition::Right: {
        const auto [top, height] = besideVerticalBar(in, bar, atStart);
        frame = QRect(bar.x() - menuWidth, top, menuWidth, height);
        break;
    }
    }
    // Clipping keeps, for example, a 480-high menu above a bar on a short monitor from leaving the
    // screen.
    return frame.intersected(in.screen);
}

QRect menuArea(const MenuFrameInput& in)
{
    const QRect bar = frameForBar(in.screen, in.visibleFrame, in.position, in.barHeight);
    QRect area = in.visibleFrame.intersected(in.screen);
    switch (in.position) {
    case BarPosition::Bottom:
        // bottom(), top(), left() and right() are inclusive, so the ±1 stops the area just short
        // of the bar; min and max keep the free area's own edge when it is tighter.
        area.setBottom(std::min(area.bottom(), bar.top() - 1));
        break;
    case BarPosition::Top:
        area.setTop(std::max(area.top(), bar.bottom() + 1));
        break;
    case BarPosition::Left:
        area.setLeft(std::max(area.left(), bar.right() + 1));
        break;
    case BarPosition::Right:
        area.setRight(std::min(area.right(), bar.left() - 1));
        break;
    }
    return area;
}
