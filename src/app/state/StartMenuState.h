#pragma once

#include <QJsonObject>

class PreferencesStore;
class StartMenuController;

// The Start menu: whether it is open and where, the query, the results' ids in order, the
// highlighted result, which list shows, the folders, and the column's cells and shortcuts.
QJsonObject startMenuState(const StartMenuController& menu, const PreferencesStore& preferences);
