#pragma once

#include "SettingsSection.h"

class PreferencesStore;

// "Start menu": the menu window's look and layout.
class StartMenuTab : public SettingsSection {
    Q_OBJECT
public:
    explicit StartMenuTab(PreferencesStore& preferences, QWidget* parent = nullptr);
};
