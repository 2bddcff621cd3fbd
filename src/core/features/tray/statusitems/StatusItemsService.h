#pragma once

#include "StatusItem.h"

#include <QList>
#include <QObject>

class PreferencesStore;
class StatusItemHost;

// Other applications' status icons for the tray, while the setting allows them: the host runs only
// then, so with the setting off another tray may serve the applications. Passive items are not
// shown.
class StatusItemsService : public QObject {
    Q_OBJECT
public:
    StatusItemsService(StatusItemHost& host, PreferencesStore& preferences, QObject* parent = nullptr);
    ~StatusItemsService() override;

    void start();
    void stop();

    // The items to show, in the order they registered.
    QList<StatusItem> shownItems() const;
    // Where clicks and menus go.
    StatusItemHost& host() const { return m_host; }

signals:
    void shownItemsChanged();

private:
    void follow(bool enabled);
    void publish();

    StatusItemHost& m_host;
    PreferencesStore& m_preferences;
    QList<StatusItem> m_shown;
    bool m_started = false;
    bool m_hosting = false;
};
