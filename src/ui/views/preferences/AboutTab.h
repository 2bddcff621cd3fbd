#pragma once

#include "SettingsSection.h"

class DockToggleServiceProtocol;
class QPushButton;
class UpdaterService;

// "About": the version and build of this Pellux, "Check for Updates" (a build without an update feed
// says that updates come from the package manager instead), and hiding or restoring the desktop's
// own panel.
class AboutTab : public SettingsSection {
    Q_OBJECT
public:
    // `version` as the build gives it: "1.4 (27)". No updater: the package manager's note. Without
    // `dockToggle` the panel row is left out.
    AboutTab(const QString& version, UpdaterService* updater, DockToggleServiceProtocol* dockToggle,
        QWidget* parent = nullptr);

private:
    QWidget* updatesRow(UpdaterService* updater);
    QWidget* dockRow(DockToggleServiceProtocol& dockToggle);
    void toggleDock(DockToggleServiceProtocol& dockToggle);
    void showDockButton();

    // What this view last did; a change made elsewhere shows when the view is made again.
    bool m_isDockHidden = false;
    QPushButton* m_dockButton = nullptr;
};
