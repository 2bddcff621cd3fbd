#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

// What the narrow column at the side of the Start menu (settings, fitting the windows, the user's
// shortcuts, the power actions) can ask of the menu.
struct StartMenuColumnActions {
    std::function<void()> openSettings;
    std::function<void()> close;
    // Both close the menu afterwards.
    std::function<void()> fitWindows;
    std::function<void(const QUrl&)> openShortcut;
};

// Makes the column, 52 points wide and as tall as the menu; the menu owns it from then on.
using StartMenuColumnMaker = std::function<QWidget*(const StartMenuColumnActions&)>;
