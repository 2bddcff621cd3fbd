#pragma once

#include <QRect>

class PanelWindowing;
class QScreen;

// The monitor less the space other panels reserve on it, in Qt's coordinates. It asks the window
// system about every window, so callers keep the answer while they need it.
QRect visibleFrameOf(const QScreen& screen, const PanelWindowing& windowing);
