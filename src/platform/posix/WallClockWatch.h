#pragma once

#include "core/ports/ClockEvents.h"

#include <QByteArray>
#include <QString>

class QFileSystemWatcher;
class QSocketNotifier;

// The wall clock jumping against the monotonic one (someone set it) and the time zone file being
// replaced. The kernel cancels a wall-clock timer that was told to notice a set clock, and the zone
// file's folder is watched, so nothing here wakes while neither happens.
class WallClockWatch : public ClockEvents {
    Q_OBJECT
public:
    static constexpr char standardZoneFile[] = "/etc/localtime";

    explicit WallClockWatch(QString zoneFile = QString::fromLatin1(standardZoneFile), QObject* parent = nullptr);
    ~WallClockWatch() override;

    void start() override;
    void stop() override;

private:
    void armClockTimer();
    void onClockTimer();
    void onZoneFolderChanged();
    // Where the zone file points and what it is, to tell a replaced file from a neighbour's change.
    QByteArray zoneIdentity() const;

    QString m_zoneFile;
    int m_timerFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher* m_folderWatch = nullptr;
    QByteArray m_zoneIdentity;
};
