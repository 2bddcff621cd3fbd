/*
 * Each application keeps, per key, the values of its senders ordered by a global sequence number,
 * and per sender the sequence it holds for each key. m_appsOfSender is the reverse index, so a
 * leaving sender visits only its own applications. set stamps every key of one call with the same
 * fresh sequence, and values reads the highest sequence per key.
 */
#include "DockBadgeLayers.h"

void DockBadgeLayers::set(const QString& sender, const QString& app, const QVariantMap& values)
{
    if (values.isEmpty())
        return;
    App& entry = m_apps[app];
    QHash<QString, quint64>& held = entry.senders[sender];
    const quint64 sequence = m_nextSequence++;
    for (auto it = values.begin(); it != values.end(); ++it) {
        QMap<quint64, QVariant>& candidates = entry.values[it.key()];
        // A sender holds at most one value per key: its older entry is removed before the new one
        // goes in.
        if (const auto previous = held.constFind(it.key()); previous != held.cend())
            candidates.remove(*previous);
        candidates.insert(sequence, it.value());
        held.insert(it.key(), sequence);
    }
    m_appsOfSender[sender].insert(app);
}

QStringList DockBadgeLayers::removeSender(const QString& sender)
{
    const QSet<QString> apps = m_appsOfSender.take(sender);
    for (const QString& app : apps) {
        const auto entry = m_apps.find(app);
        // The find cannot miss: an application is listed for a sender only while its entry holds
        // that sender.
        removeSenderOf(*entry, sender);
        if (entry->senders.isEmpty())
            m_apps.erase(entry);
    }
    return QStringList(apps.begin(), apps.end());
}

void DockBadgeLayers::removeSenderOf(App& app, const QString& sender)
{
    const QHash<QString, quint64> held = app.senders.take(sender);
    for (auto it = held.begin(); it != held.end(); ++it) {
        const auto candidates = app.values.find(it.key());
        candidates->remove(*it);
        if (candidates->isEmpty())
            app.values.erase(candidates);
    }
}

void DockBadgeLayers::removeApp(const QString& app)
{
    const App entry = m_apps.take(app);
    for (auto sender = entry.senders.keyBegin(); sender != entry.senders.keyEnd(); ++sender) {
        const auto apps = m_appsOfSender.find(*sender);
        apps->remove(app);
        if (apps->isEmpty())
            m_appsOfSender.erase(apps);
    }
}

void DockBadgeLayers::clear()
{
    m_apps.clear();
    m_appsOfSender.clear();
}

QVariantMap DockBadgeLayers::values(const QString& app) const
{
    QVariantMap newest;
    const auto entry = m_apps.constFind(app);
    if (entry == m_apps.cend())
        return newest;
    for (auto it = entry->values.begin(); it != entry->values.end(); ++it)
        newest.insert(it.key(), it->last());
    return newest;
}
