#pragma once

#include <QWidget>

class HotkeyStoring;

// "Hotkeys" and "Launch pinned apps": a recorder per global hotkey.
class HotkeysTab : public QWidget {
    Q_OBJECT
public:
    explicit HotkeysTab(HotkeyStoring& hotkeys, QWidget* parent = nullptr);
};
