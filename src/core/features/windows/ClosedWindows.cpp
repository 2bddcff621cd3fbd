/*
 * Splits preview windows into elsewhere ones, which may be closed, and the rest, which surely
 * exist; an enumeration counts only if it found every known window, and the candidates it missed
 * are then closed and dropped by `visible`.
 */
#include "ClosedWindows.h"

namespace {

QSet<WindowId> idsWhere(const QList<WindowInfo>& windows, bool elsewhere)
{
    QSet<WindowId> ids;
    for (const WindowInfo& window : windows)
        if ((window.state == WindowInfo::State::Elsewhere) == elsewhere)
            ids.insert(window.windowID);
    return ids;
}

} // namespace

QSet<WindowId> ClosedWindows::candidates(const QList<WindowInfo>& windows)
{
    return idsWhere(windows, true);
}

QSet<WindowId> ClosedWindows::known(const QList<WindowInfo>& windows)
{
    return idsWhere(windows, false);
}

std::optional<QSet<WindowId>> ClosedWindows::closed(
    const QSet<WindowId>& candidates, const QSet<WindowId>& known, const std::optional<QSet<WindowId>>& found)
{
    // `contains` on a set asks whether `found` holds all of `known`; e.g. known {A} and found {B}
    // marks the scan incomplete, so nothing is judged closed.
    if (!found || !found->contains(known))
        return std::nullopt;
    return QSet<WindowId>(candidates).subtract(*found);
}

QList<WindowInfo> ClosedWindows::visible(const QList<WindowInfo>& windows, const QSet<WindowId>& closed)
{
    QList<WindowInfo> result;
    // Only elsewhere windows are dropped; a normal or minimized window stays even when its id is
    // in `closed`.
    for (const WindowInfo& window : windows)
        if (window.state != WindowInfo::State::Elsewhere || !closed.contains(window.windowID))
            result.append(window);
    return result;
}
