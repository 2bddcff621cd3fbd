#pragma once

#include <QWidget>

class PreferencesStore;

// "Features", "Taskbar menu" and "System Tray": the optional parts of the bar, switched on one by one.
class FeaturesTab : public QWidget {
    Q_OBJECT
public:
    explicit FeaturesTab(PreferencesStore& preferences, QWidget* parent = nullptr);
};
