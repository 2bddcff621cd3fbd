#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The launches Pellux made, by the startup id handed to each (DESKTOP_STARTUP_ID): a window that
// carries that id (_NET_STARTUP_ID) belongs to the entry that was launched. Only the recent ones
// are kept, so a long session does not grow it.
class LaunchRecord {
public:
    static constexpr int capacity = 64;

    explicit LaunchRecord(qint64 ownPid);

    // A new startup id for a launch of `desktopFile`, remembered.
    QString startLaunch(const QString& desktopFile);
    // Empty for an id Pellux did not hand out, or one long forgotten.
    QString desktopFileOf(const QString& startupId) const { return m_launches.value(startupId); }

private:
    QString m_prefix;
    quint64 m_count = 0;
    QHash<QString, QString> m_launches;
    QList<QString> m_order;
};
