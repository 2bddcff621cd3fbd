#pragma once

#include "core/models/DockBadge.h"
#include "core/services/DockBadgeLayers.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>

class AppDiscoveryService;
class LauncherEntrySource;
class RunningAppsService;

// The launcher badges of running applications, keyed by bundle id. Updates are partial: each key
// an application sends is merged into what it sent before, and a later value of a key wins over an
// earlier one whichever connection sent it. What a connection set goes away when it leaves the bus.
// Updates are gathered for a frame and published together, each map only when it changed, so a
// sender updating as fast as it can costs one publication per frame.
class DockBadgeService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QMap<QString, QString> badges READ badges NOTIFY badgesChanged)
    Q_PROPERTY(DockBadgeMap badgeDetails READ badgeDetails NOTIFY badgeDetailsChanged)
public:
    static constexpr std::chrono::milliseconds displayFrame { 16 };
    // Badges of applications neither installed nor running: only the most recently updated are
    // kept, so a sender inventing a new application per update cannot grow Pellux.
    static constexpr qsizetype maxUnknownApps = 64;

    // Updates are gathered for `frame` before they are published.
    explicit DockBadgeService(
        LauncherEntrySource& source, std::chrono::milliseconds frame = displayFrame, QObject* parent = nullptr);

    void start();
    // Forgets every badge: once the source is stopped, nothing would say when a sender leaves.
    void stop();

    // The installed and running applications, whose badges are kept however many there are.
    void setKnownApps(const QSet<QString>& installed, const QSet<QString>& running = {});
    // Keeps the known applications in step with those installed and those running.
    void followKnownApps(const AppDiscoveryService& discovery, const RunningAppsService& running);

    // Only applications with a badge text.
    QMap<QString, QString> badges() const { return m_badges; }
    // Every application that has set any known key.
    DockBadgeMap badgeDetails() const { return m_badgeDetails; }

    // "application://ID.desktop" gives "ID"; any other form gives an empty string.
    static QString bundleIDFromUri(const QString& appUri);

signals:
    void badgesChanged(const QMap<QString, QString>& badges);
    void badgeDetailsChanged(const DockBadgeMap& details);

private:
    void applyUpdate(const QString& sender, const QString& appUri, const QVariantMap& properties);
    void dropSender(const QString& sender);
    void markChanged(const QString& bundleID);
    void publish();
    DockBadge merged(const QString& bundleID) const;

    void touchUnknown(const QString& bundleID);
    void forgetUnknown(const QString& bundleID);
    void dropOldestUnknownBeyondCap();

    LauncherEntrySource& m_source;
    bool m_started = false;
    DockBadgeLayers m_layers;
    bool isKnown(const QString& bundleID) const;

    QSet<QString> m_installedApps;
    QSet<QString> m_runningApps;
    // Applications with a badge that are not known, oldest update first.
    QMap<quint64, QString> m_unknownByAge;
    QHash<QString, quint64> m_unknownAge;
    quint64 m_nextAge = 0;
    QSet<QString> m_changed;
    QTimer m_frameTimer;
    QMap<QString, QString> m_badges;
    DockBadgeMap m_badgeDetails;
};
