/*
 * Keeps the Start menu's own frame and sizes the window around it by windowFrame, giving the
 * shadow only the room left inside the bounds.
 */
#include "StartMenuWindow.h"

StartMenuWindow::StartMenuWindow(bool translucent)
    : FlyoutPanel(true, translucent)
{
    setWindowTitle(QStringLiteral("Pellux Start menu"));
}

void StartMenuWindow::setMenuFrame(const QRect& frame, const QRect& bounds)
{
    m_menuFrame = frame;
    // Each side's limit is the gap between frame and bounds, so a frame touching the bounds' left
    // edge leaves no shadow room there.
    setShadowLimit({ frame.left() - bounds.left(), frame.top() - bounds.top(), bounds.right() - frame.right(),
        bounds.bottom() - frame.bottom() });
    setGeometry(windowFrame(frame));
}

void StartMenuWindow::applyStyle(const FlyoutStyle& style)
{
    FlyoutPanel::applyStyle(style);
    if (m_menuFrame.isValid())
        setGeometry(windowFrame(m_menuFrame));
}
