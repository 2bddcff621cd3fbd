#pragma once

#include "SettingsSection.h"

class PreferencesStore;

// "General": where the bars stand and how large they are, the Start button, and starting at login.
class GeneralTab : public SettingsSection {
    Q_OBJECT
public:
    explicit GeneralTab(PreferencesStore& preferences, QWidget* parent = nullptr);

    // The labels the Start button offers; the empty one shows as "None".
    static const QStringList& startButtonLabels();
};
