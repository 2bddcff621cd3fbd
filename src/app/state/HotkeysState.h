#pragma once

#include <QJsonArray>

class HotkeyGrabbing;
class HotkeyRegistry;
class HotkeyStoring;

// Each global hotkey: its name, its shortcut, whether it is switched on, grabbed, and held by
// another program.
QJsonArray hotkeysState(const HotkeyStoring& shortcuts, const HotkeyRegistry& registry, const HotkeyGrabbing& grabs);
