/*
 * Hands out startup ids "pellux-<pid>-<ms at construction>-<n>" and remembers the desktop files of
 * the latest 64.
 */
#include "LaunchRecord.h"

#include <QDateTime>

LaunchRecord::LaunchRecord(qint64 ownPid)
    : m_prefix(QStringLiteral("pellux-%1-%2-").arg(ownPid).arg(QDateTime::currentMSecsSinceEpoch()))
{
}

QString LaunchRecord::startLaunch(const QString& desktopFile)
{
    const QString id = m_prefix + QString::number(++m_count);
    m_launches.insert(id, desktopFile);
    m_order.append(id);
    // The oldest id is forgotten first, so both containers stay at the capacity.
    if (m_order.size() > capacity)
        m_launches.remove(m_order.takeFirst());
    return id;
}
