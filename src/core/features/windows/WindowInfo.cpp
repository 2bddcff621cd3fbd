/*
 * Turns a client window into a preview entry, filtering by size and, for off-screen windows, by
 * title.
 */
#include "WindowInfo.h"

#include "VisibleWindow.h"

std::optional<WindowInfo> WindowInfo::fromClient(const ClientWindow& window, double scale)
{
    if (!VisibleWindow::reaches(window, VisibleWindow::previewFloor, scale))
        return std::nullopt;
    const bool onScreen = VisibleWindow::isOnScreen(window);
    if (!onScreen && window.title.isEmpty())
        return std::nullopt;
    // Minimized is reported only off screen; an off-screen window that is not minimized (unmapped,
    // other desktop) is Elsewhere.
    const State state = onScreen ? State::Normal : window.minimized ? State::Minimized : State::Elsewhere;
    return WindowInfo { window.id, window.title, window.pid, window.frame, state };
}
