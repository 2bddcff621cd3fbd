#pragma once

#include "UpdateIndicator.h"
#include "Updater.h"

#include <QObject>
#include <QString>

#include <memory>

class UpdaterDelegate;

// The application's view of its updater: whether a check may start now, whether an update waits
// (the tray's indicator), and the version of the last update found.
class UpdaterService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable NOTIFY isUpdateAvailableChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY availableVersionChanged)
public:
    UpdaterService(Updater::Services services, Updater::Source source, QObject* parent = nullptr);
    ~UpdaterService() override;

    Updater& updater() const { return *m_updater; }
    UpdaterDelegate& delegate() const { return *m_delegate; }

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }
    // Empty until an update has been found; kept after.
    QString availableVersion() const { return m_availableVersion; }
    // False for a build without a feed: updates come from the package manager.
    bool isConfigured() const { return m_updater->isConfigured(); }

signals:
    void canCheckForUpdatesChanged(bool value);
    void isUpdateAvailableChanged(bool value);
    void availableVersionChanged(const QString& value);
    void configuredChanged(bool configured);

private:
    void apply(UpdateIndicator::Event event);

    std::unique_ptr<UpdaterDelegate> m_delegate;
    std::unique_ptr<Updater> m_updater;
    bool m_canCheckForUpdates = false;
    bool m_isUpdateAvailable = false;
    QString m_availableVersion;
};
