#pragma once

#include "PreferencesServices.h"

#include <QPointer>
#include <QScrollArea>

class HotkeysTab;
class QVBoxLayout;

// Every setting in one scrolling column of sections: General, Appearance, Start menu, Features,
// Taskbar menu, System Tray, the hotkeys while global hotkeys are on, and About. Each control
// assigns its setting the moment it changes and shows every value assigned elsewhere. It draws no
// frame of its own and fills whatever hosts it: the settings window, or the Start menu's panel.
class PreferencesView : public QScrollArea {
    Q_OBJECT
public:
    explicit PreferencesView(const PreferencesServices& services, QWidget* parent = nullptr);

    // Square row highlights, for hosts drawn with square corners.
    void setSquareHighlights(bool square);

private:
    void showHotkeys(bool shown);
    void applyHighlightShape();

    PreferencesServices m_services;
    QVBoxLayout* m_stack;
    QPointer<HotkeysTab> m_hotkeys;
    bool m_squareHighlights = false;
};
