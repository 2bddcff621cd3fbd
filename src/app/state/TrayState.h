#pragma once

#include <QJsonArray>

#include <memory>
#include <vector>

class PelluxWindowController;
struct AppDependencies;

// Each bar's tray items in order: name, rectangle on the screen, and what each shows.
QJsonArray trayState(
    const AppDependencies& dependencies, const std::vector<std::unique_ptr<PelluxWindowController>>& bars);
