#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

class PelluxWindowController;
struct AppDependencies;

// What Pellux shows, as one JSON text for the control interface; each feature adds its part here.
QByteArray pelluxState(
    const AppDependencies& dependencies, const std::vector<std::unique_ptr<PelluxWindowController>>& bars);
