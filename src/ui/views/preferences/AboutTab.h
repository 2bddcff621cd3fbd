#pragma once

#include "SettingsSection.h"

// "About": the version and build of this Pellux.
class AboutTab : public SettingsSection {
    Q_OBJECT
public:
    // `version` as the build gives it: "1.4 (27)".
    explicit AboutTab(const QString& version, QWidget* parent = nullptr);
};
