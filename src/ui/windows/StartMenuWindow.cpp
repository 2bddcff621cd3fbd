#include "StartMenuWindow.h"

StartMenuWindow::StartMenuWindow(bool translucent)
    : FlyoutPanel(true, translucent)
{
    setWindowTitle(QStringLiteral("Pellux Start menu"));
}

void StartMenuWindow::setMenuFrame(const QRect& frame)
{
    m_menuFrame = frame;
    setGeometry(windowFrame(frame));
}

void StartMenuWindow::applyStyle(const FlyoutStyle& style)
{
    FlyoutPanel::applyStyle(style);
    if (m_menuFrame.isValid())
        setGeometry(windowFrame(m_menuFrame));
}
