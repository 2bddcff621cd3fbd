/*
 * The visibility tests as plain predicates on a ClientWindow; `showsItsApplication` chains
 * `isOnScreen` with `reaches` at the active floor.
 */
#include "VisibleWindow.h"

#include <cmath>

namespace VisibleWindow {

bool isApplicationWindow(const ClientWindow& window, qint32 ownPid)
{
    // Transient and skip-taskbar windows are left out; a window with pid 0 still counts when
    // `ownPid` is nonzero.
    return window.kind == WindowKind::Normal && !window.transientFor && !window.skipTaskbar
        && (ownPid == 0 || window.pid != ownPid);
}

bool isOnScreen(const ClientWindow& window)
{
    return window.viewable && window.onCurrentDesktop && !window.minimized;
}

bool reaches(const ClientWindow& window, QSize floor, double scale)
{
    // A zero, negative, NaN or infinite scale counts as 1; the floor is rounded up, e.g. 100
    // points at 1.25 need 125 pixels.
    const double pixelsPerPoint = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    return window.opacity > 0.0 && window.frame.width() >= std::ceil(floor.width() * pixelsPerPoint)
        && window.frame.height() >= std::ceil(floor.height() * pixelsPerPoint);
}

bool showsItsApplication(const ClientWindow& window, double scale)
{
    return isOnScreen(window) && reaches(window, activeFloor, scale);
}

} // namespace VisibleWindow
