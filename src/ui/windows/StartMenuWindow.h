#pragma once

#include "ui/views/flyout/FlyoutPanel.h"

// The Start menu's borderless window: it takes the keyboard focus, and stands at its menu frame
// with, under a compositing manager, room for the rounded menu's shadow beyond it.
class StartMenuWindow : public FlyoutPanel {
    Q_OBJECT
public:
    explicit StartMenuWindow(bool translucent);

    // Where the menu itself is, in screen coordinates; the window reaches beyond it by the shadow,
    // but never out of `bounds`, the part of the monitor that no bar takes.
    void setMenuFrame(const QRect& frame, const QRect& bounds);
    QRect menuFrame() const { return m_menuFrame; }
    // The corner style changes the room for the shadow, so the window is placed again.
    void applyStyle(const FlyoutStyle& style);

private:
    QRect m_menuFrame;
};
