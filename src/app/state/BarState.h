#pragma once

#include <QJsonArray>

#include <memory>
#include <vector>

class PelluxWindowController;
class PreferencesStore;

// Each bar: its monitor, place and visibility, and the buttons it shows with their places on the
// screen, the overflow and the layout.
QJsonArray barState(
    const std::vector<std::unique_ptr<PelluxWindowController>>& controllers, const PreferencesStore& preferences);
