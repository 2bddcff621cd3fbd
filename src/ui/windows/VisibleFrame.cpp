/*
 * Cuts other docks' struts from the screen in native pixels and converts the result back to Qt's
 * coordinates; with no known root size, the full screen geometry is returned.
 */
#include "VisibleFrame.h"

#include "ScreenPixels.h"
#include "core/models/StrutPartial.h"
#include "core/ports/PanelWindowing.h"

#include <QScreen>

QRect visibleFrameOf(const QScreen& screen, const PanelWindowing& windowing)
{
    const QSize root = windowing.screenSize();
    if (root.isEmpty())
        return screen.geometry();
    const QRect native = ScreenPixels::toNative(screen.geometry(), &screen);
    const QRect visible = ::visibleFrame(native, root, windowing.otherDockStruts());
    return ScreenPixels::fromNative(visible, &screen);
}
