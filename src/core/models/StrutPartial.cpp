/*
 * Converts between StrutPartial and the twelve cardinals of the X property, works out the strut a
 * bar should set, and finds the part of a monitor left once other docks' struts are taken away.
 * Values go through int with clamping at both ends: negatives become 0 on the way out, and
 * cardinals above INT_MAX become INT_MAX on the way in. Strut depths count from the root window's
 * edge, so bottom and right depths depend on the root size.
 */
#include "StrutPartial.h"

#include <algorithm>
#include <limits>

namespace {

bool rangesOverlap(int start, int end, int otherStart, int otherEnd)
{
    // Inclusive ranges: [0, 9] and [9, 20] overlap, [0, 9] and [10, 20] do not.
    return start <= otherEnd && otherStart <= end;
}

int clampedCardinal(quint32 value)
{
    // Clamped so a large cardinal does not wrap to a negative int.
    return static_cast<int>(std::min<quint32>(value, std::numeric_limits<int>::max()));
}

} // namespace

std::array<quint32, 12> StrutPartial::toCardinals() const
{
    // The property's order: the four depths, then the start and end of the left, right, top and
    // bottom ranges.
    const std::array<int, 12> values { left, right, top, bottom, leftStartY, leftEndY, rightStartY, rightEndY,
        topStartX, topEndX, bottomStartX, bottomEndX };
    std::array<quint32, 12> result {};
    std::transform(
        values.begin(), values.end(), result.begin(), [](int v) { return static_cast<quint32>(std::max(0, v)); });
    return result;
}

std::optional<StrutPartial> StrutPartial::fromCardinals(const QList<quint32>& values, const QSize& root)
{
    // Values beyond the twelfth are ignored.
    if (values.size() >= 12) {
        StrutPartial s;
        int* fields[] = { &s.left, &s.right, &s.top, &s.bottom, &s.leftStartY, &s.leftEndY, &s.rightStartY,
            &s.rightEndY, &s.topStartX, &s.topEndX, &s.bottomStartX, &s.bottomEndX };
        for (int i = 0; i < 12; ++i)
            *fields[i] = clampedCardinal(values[i]);
        return s;
    }
    if (values.size() >= 4) {
        const int lastX = root.width() - 1;
        const int lastY = root.height() - 1;
        // The older four-value form covers whole edges: on a 1920x1080 root each X range runs from
        // 0 to 1919 and each Y range from 0 to 1079.
        return StrutPartial { clampedCardinal(values[0]), clampedCardinal(values[1]), clampedCardinal(values[2]),
            clampedCardinal(values[3]), 0, lastY, 0, lastY, 0, lastX, 0, lastX };
    }
    return std::nullopt;
}

std::optional<StrutPartial> strutForBar(
    const QRect& bar, BarPosition position, const QRect& monitor, const QSize& root, const QList<QRect>& monitors)
{
    StrutPartial s;
    QRect reserved;
    const int barRight = bar.x() + bar.width();
    const int barBottom = bar.y() + bar.height();
    switch (position) {
    case BarPosition::Bottom:
        // The depth counts from the root's bottom edge: a 1080-pixel root with the bar at y 1040
        // gives 40. End coordinates are inclusive, hence barRight - 1.
        s.bottom = root.height() - bar.y();
        s.bottomStartX = bar.x();
        s.bottomEndX = barRight - 1;
        reserved = QRect(bar.x(), bar.y(), bar.width(), s.bottom);
        break;
    case BarPosition::Top:
        s.top = barBottom;
        s.topStartX = bar.x();
        s.topEndX = barRight - 1;
        reserved = QRect(bar.x(), 0, bar.width(), s.top);
        break;
    case BarPosition::Left:
        s.left = barRight;
        s.leftStartY = bar.y();
        s.leftEndY = barBottom - 1;
        reserved = QRect(0, bar.y(), s.left, bar.height());
        break;
    case BarPosition::Right:
        // As for the bottom edge, the depth counts from the root's right edge to the bar's left
        // edge.
        s.right = root.width() - bar.x();
        s.rightStartY = bar.y();
        s.rightEndY = barBottom - 1;
        reserved = QRect(bar.x(), bar.y(), s.right, bar.height());
        break;
    }
    for (const QRect& other : monitors)
        if (other != monitor && other.intersects(reserved))
            return std::nullopt;
    return s;
}

QRect visibleFrame(const QRect& monitor, const QSize& root, const QList<StrutPartial>& struts)
{
    int left = monitor.x();
    int top = monitor.y();
    // right and bottom here are exclusive, one past QRect::right() and QRect::bottom().
    int right = monitor.x() + monitor.width();
    int bottom = monitor.y() + monitor.height();
    for (const StrutPartial& s : struts) {
        // Only struts whose range overlaps the monitor's span apply, and depths count from the
        // root's edge: a top depth of 40 moves a monitor at y 0 down to 40 but leaves a monitor at
        // y 1080 unchanged.
        if (s.top > 0 && rangesOverlap(s.topStartX, s.topEndX, monitor.x(), monitor.right()))
            top = std::max(top, s.top);
        if (s.bottom > 0 && rangesOverlap(s.bottomStartX, s.bottomEndX, monitor.x(), monitor.right()))
            bottom = std::min(bottom, root.height() - s.bottom);
        if (s.left > 0 && rangesOverlap(s.leftStartY, s.leftEndY, monitor.y(), monitor.bottom()))
            left = std::max(left, s.left);
        if (s.right > 0 && rangesOverlap(s.rightStartY, s.rightEndY, monitor.y(), monitor.bottom()))
            right = std::min(right, root.width() - s.right);
    }
    // When the struts leave no area, the whole monitor is given instead.
    if (right <= left || bottom <= top)
        return monitor;
    return QRect(left, top, right - left, bottom - top);
}
