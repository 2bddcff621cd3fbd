#pragma once

#include "core/models/ClientWindow.h"

#include <QSize>

// What "a visible application window" means, in one place. Sizes are in points: window frames are
// in root pixels, so each test takes the device pixel ratio of the window's monitor, and a HiDPI
// monitor judges a window as a 1x one would.
namespace VisibleWindow {

// From this size a window shows that its application is at work: a calculator or a small player
// is a real window. Decides the bar's active mark.
inline constexpr QSize activeFloor { 40, 40 };
// Previews skip smaller windows: at that size they are helpers (toolbars, colour pickers) whose
// thumbnail would show nothing.
inline constexpr QSize previewFloor { 100, 100 };

// An ordinary top-level window of another program: the kind a taskbar lists. `ownPid` 0 counts
// every program's windows.
bool isApplicationWindow(const ClientWindow& window, qint32 ownPid);
// Mapped on the current desktop (or on all of them) and not minimized.
bool isOnScreen(const ClientWindow& window);
// Drawn at all (opacity above 0) and at least `floor` points both ways at `scale`.
bool reaches(const ClientWindow& window, QSize floor, double scale);
// On screen and large enough to mark its application active.
bool showsItsApplication(const ClientWindow& window, double scale);

} // namespace VisibleWindow
