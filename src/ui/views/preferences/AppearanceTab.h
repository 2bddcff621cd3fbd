#pragma once

#include "SettingsSection.h"

class PreferencesStore;

// "Appearance": theme, indicators, hover style, labels, transparency and the panel tint.
class AppearanceTab : public SettingsSection {
    Q_OBJECT
public:
    explicit AppearanceTab(PreferencesStore& preferences, QWidget* parent = nullptr);
};
