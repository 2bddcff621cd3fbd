#pragma once

#include <QString>

class DockToggleServiceProtocol;
class HotkeyStoring;
class PreferencesStore;
class UpdaterService;

// What a settings view is given, wherever it is shown; everything outlives the view.
struct PreferencesServices {
    PreferencesStore* preferences = nullptr;
    HotkeyStoring* hotkeys = nullptr;
    DockToggleServiceProtocol* dockToggle = nullptr;
    // The version and build of this Pellux, as "1.4 (27)".
    QString version;
    // None: updates come from the package manager.
    UpdaterService* updater = nullptr;
};
