#pragma once

#include "SettingsSection.h"

class UpdaterService;

// "About": the version and build of this Pellux, and "Check for Updates"; a build without an
// update feed says that updates come from the package manager instead.
class AboutTab : public SettingsSection {
    Q_OBJECT
public:
    // `version` as the build gives it: "1.4 (27)". No updater: the package manager's note.
    AboutTab(const QString& version, UpdaterService* updater, QWidget* parent = nullptr);

private:
    QWidget* updatesRow(UpdaterService* updater);
};
