/*
 * Finds a frame's device pixel ratio by the monitor whose frame holds the frame's centre, falling
 * back on the first monitor and then on 1.
 */
#include "ScreenScales.h"

#include <algorithm>

ScreenScales::ScreenScales(QList<Monitor> monitors)
    : m_monitors(std::move(monitors))
{
}

double ScreenScales::scaleOf(const QRect& frame) const
{
    if (m_monitors.isEmpty())
        return 1.0;
    const QPoint centre = frame.center();
    const auto found = std::find_if(
        m_monitors.begin(), m_monitors.end(), [&](const Monitor& monitor) { return monitor.frame.contains(centre); });
    return (found != m_monitors.end() ? *found : m_monitors.first()).scale;
}
