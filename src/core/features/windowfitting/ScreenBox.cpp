/*
 * Maps a window frame to the monitor box holding it and gathers the boxes' pixel ratios for the
 * window rules.
 */
#include "ScreenBox.h"

#include <algorithm>

std::optional<ScreenBox> boxContaining(const QRect& rect, const QList<ScreenBox>& boxes)
{
    if (boxes.isEmpty())
        return std::nullopt;
    // Only the centre decides, and the first box containing it wins where frames overlap.
    const QPoint centre = rect.center();
    const auto found
        = std::find_if(boxes.begin(), boxes.end(), [&](const ScreenBox& box) { return box.frame.contains(centre); });
    return found != boxes.end() ? *found : boxes.first();
}

ScreenScales scalesOf(const QList<ScreenBox>& boxes)
{
    QList<ScreenScales::Monitor> monitors;
    for (const ScreenBox& box : boxes)
        monitors.append({ box.frame, box.scale });
    return ScreenScales(monitors);
}
