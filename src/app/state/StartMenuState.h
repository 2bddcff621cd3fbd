#pragma once

#include <QJsonObject>

class PreferencesStore;
class StartMenuController;

// The Start menu: whether it is open and where, the query, the results' ids in order, the
// highlighted result, which list shows, and the folders.
QJsonObject startMenuState(const StartMenuController& menu, const PreferencesStore& preferences);
