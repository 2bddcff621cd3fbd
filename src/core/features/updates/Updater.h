#pragma once

#include "UpdateChoice.h"
#include "UpdateItem.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class PackageInstalling;
class PreferencesStore;
class UpdateSignatureVerifying;
class UpdateTransport;
class UpdateUserDriver;
class UpdaterDelegate;

// Pellux's own updater: checks the signed feed on a schedule and on the user's request, offers a
// newer release in its window, and on the user's "Install" downloads the package, checks its
// digest and signature, and hands it to the system's installer. Scheduled checks are silent:
// what they find goes to the delegate, and their failures go nowhere. A build without a feed or
// without a key checks nothing.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
public:
    struct Services {
        UpdateTransport& transport;
        PackageInstalling& installer;
        PreferencesStore& preferences;
    };
    // What the build says: where the feed is (the "pellux.updateFeedURL" setting overrides it),
    // the key its signatures are checked with (none: no updates), and this Pellux's version.
    struct Source {
        QUrl feedUrl;
        std::shared_ptr<const UpdateSignatureVerifying> verifier;
        QString currentVersion;
    };
    enum class Phase { idle, checking, offering, downloading, installing };

    // Well after start-up, so the check never competes with it.
    static constexpr int firstCheckDelayMs = 20'000;
    static constexpr int checkIntervalMs = 24 * 60 * 60 * 1000;

    Updater(Services services, Source source, QObject* parent = nullptr);
    ~Updater() override;

    void setDelegate(UpdaterDelegate* delegate) { m_delegate = delegate; }
    void setUserDriver(UpdateUserDriver* driver) { m_driver = driver; }

    // Starts the schedule of background checks; stop ends it and any transfer.
    void start();
    void stop();

    bool isConfigured() const;
    QUrl feedUrl() const;
    QString currentVersion() const { return m_source.currentVersion; }
    Phase phase() const { return m_phase; }
    bool canCheckForUpdates() const;

    // A check the user asked for: the window shows its progress and result.
    void checkForUpdates();
    void checkInBackground();
    // The user's answer to an offered update.
    void reply(UpdateChoice choice);
    // The window was closed: a check or download it shows stops; an offer counts as dismissed.
    void cancel();

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void configuredChanged(bool configured);

private:
    void setPhase(Phase phase);
    void fetch();
    void onFeedFetched(const QByteArray& body);
    void offer(const UpdateItem& item);
    void fail(const QString& message);
    void download();
    void onPackageDownloaded(const QString& path, const QByteArray& sha256);
    void onInstalled(bool ok, const QString& message);
    bool isNewer(const UpdateItem& item) const;
    void followConfiguration();

    Services m_services;
    Source m_source;
    UpdaterDelegate* m_delegate = nullptr;
    UpdateUserDriver* m_driver = nullptr;
    QTimer m_schedule;
    Phase m_phase = Phase::idle;
    bool m_started = false;
    bool m_userInitiated = false;
    bool m_canCheck = false;
    bool m_configured = false;
    std::optional<UpdateItem> m_offered;
};
