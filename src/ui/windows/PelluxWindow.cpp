/*
 * Creates a frameless, always-on-top window that never takes focus or activation when shown;
 * whether its background is translucent is fixed when it is built.
 */
#include "PelluxWindow.h"

PelluxWindow::PelluxWindow(bool translucent)
    : QWidget(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Pellux"));
}

void PelluxWindow::lockSize(const QSize& size)
{
    // Sets both minimum and maximum sizes; reposition() clears them before moving the window.
    setFixedSize(size);
}
