/*
 * Places a bar on a monitor from its edge and thickness: top and bottom bars span the monitor's
 * width, side bars run from just above the visible top to the monitor's bottom edge.
 */
#include "BarFrame.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

int thicknessFor(double height, int limit)
{
    // A NaN or infinite height falls back on 48; the rounded value is clamped to 1 through the
    // monitor's extent, e.g. 30.6 gives 31 and 5000 on a frame 1080 high gives 1080.
    constexpr double fallback = 48.0;
    const double value = std::isfinite(height) ? height : fallback;
    return std::clamp(static_cast<int>(std::lround(value)), 1, std::max(1, limit));
}

} // namespace

QRect frameForBar(const QRect& frame, const QRect& visibleFrame, BarPosition position, double height)
{
    const int bottomEdge = frame.y() + frame.height();
    // Side bars start one pixel above the visible frame's top but never above the monitor; e.g.
    // frame y 0 and visible y 32 give 31.
    const int verticalTop = std::max(frame.y(), visibleFrame.y() - 1);
    switch (position) {
    case BarPosition::Bottom: {
        const int h = thicknessFor(height, frame.height());
        return { frame.x(), bottomEdge - h, frame.width(), h };
    }
    case BarPosition::Top: {
        const int h = thicknessFor(height, frame.height());
        // A top bar sits at the visible frame's top, not the monitor's.
        return { frame.x(), visibleFrame.y(), frame.width(), h };
    }
    case BarPosition::Left: {
        const int w = thicknessFor(height, frame.width());
        return { frame.x(), verticalTop, w, bottomEdge - verticalTop };
    }
    case BarPosition::Right: {
        const int w = thicknessFor(height, frame.width());
        return { frame.x() + frame.width() - w, verticalTop, w, bottomEdge - verticalTop };
    }
    }
    // Reached only for a value outside the enumerators, giving an empty rectangle.
    return {};
}
