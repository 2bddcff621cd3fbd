#pragma once

#include "core/models/SettingEnums.h"

#include <QRect>

// What decides where the Start menu stands: the bar's monitor (`screen`), that monitor less the
// space other panels reserve (`visibleFrame`), and the bar and menu settings.
struct MenuFrameInput {
    QRect screen;
    QRect visibleFrame;
    BarPosition position = BarPosition::Bottom;
    double barHeight = 48.0;
    MenuButtonPlacement placement = MenuButtonPlacement::Start;
    MenuHeightMode heightMode = MenuHeightMode::Standard;
};

constexpr int menuWidth = 400;
constexpr int standardMenuHeight = 480;

// The menu against the bar, at the end of the bar where the Start button sits: the start, or the
// far end for both tray placements. It depends on the settings and the monitor only, not on where
// the button actually is, and never leaves the monitor.
QRect menuFrame(const MenuFrameInput& input);

// Where the menu and its shadow may reach: the monitor's free area less the bar, which a window
// manager keeps ordinary windows out of.
QRect menuArea(const MenuFrameInput& input);
