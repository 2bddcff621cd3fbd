#pragma once

#include <QStringList>

// The global hotkeys by name: toggle the Start menu, show the desktop, launch pinned application
// 1 to 9. Each name is also the settings key its shortcut is kept under.
namespace HotkeyNames {

QString toggleStartMenu();
QString showDesktop();
// `number` counts from 1, as the bar's pinned applications are numbered to the user.
QString launchPinned(int number);
// All eleven, in the order above.
QStringList all();

} // namespace HotkeyNames
