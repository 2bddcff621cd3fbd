#pragma once

#include <QJsonArray>

#include <memory>
#include <vector>

class PelluxWindowController;

// Each bar's tray items in order: name, what the item shows and its rectangle on the screen.
QJsonArray trayState(const std::vector<std::unique_ptr<PelluxWindowController>>& controllers);
