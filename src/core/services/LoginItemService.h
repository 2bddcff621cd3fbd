#pragma once

#include <QObject>

class Autostart;
class PreferencesStore;

// Keeps Pellux's start at login as the "Launch at login" setting asks: brought in line at start,
// the setting winning, and changed with every assignment of the setting after that. Failures are
// only logged; the setting keeps its value and the next start tries again.
class LoginItemService : public QObject {
    Q_OBJECT
public:
    LoginItemService(Autostart& autostart, PreferencesStore& preferences, QObject* parent = nullptr);

    void start();
    void setEnabled(bool enabled);

private:
    Autostart& m_autostart;
    PreferencesStore& m_preferences;
};
