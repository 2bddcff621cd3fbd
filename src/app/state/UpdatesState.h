/*
 * Declares the JSON snapshot of the updater and its window.
 */
#pragma once

#include <QJsonObject>

class UpdaterService;
class UpdateWindowController;

QJsonObject updatesState(const UpdaterService& updater, const UpdateWindowController& window);
