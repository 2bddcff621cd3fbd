/*
 * Gathers launcher-entry updates. add filters them and stores the newest value per sender,
 * application and key, stamped with a rising sequence, and senderLeft drops a departed sender's
 * waiting values. take flattens everything, sorts by sequence and regroups runs with one target
 * into updates, then empties the pending state.
 */
#include "LauncherEntryCoalescer.h"

#include "core/models/NumberVariant.h"
#include "core/ports/LauncherEntrySource.h"

#include <algorithm>
#include <utility>
#include <vector>

void LauncherEntryCoalescer::add(const QString& sender, const QString& appUri, const QVariantMap& properties)
{
    if (appUri.size() > LauncherEntrySource::maxAppUriLength)
        return;
    const auto waiting = m_pending.constFind(sender);
    // A sender already holding maxAppsPerSender waiting applications may still update those, but
    // not a new one.
    if (waiting != m_pending.cend() && waiting->size() >= maxAppsPerSender && !waiting->contains(appUri))
        return;
    QVariantMap accepted;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (LauncherEntryKeys::all.contains(it.key())
            && (isNumber(it.value()) || it.value().typeId() == QMetaType::Bool))
            accepted.insert(it.key(), it.value());
    }
    if (accepted.isEmpty())
        return;
    const quint64 sequence = m_nextSequence++;
    Keys& keys = m_pending[sender][appUri];
    for (auto it = accepted.begin(); it != accepted.end(); ++it)
        keys.insert(it.key(), { it.value(), sequence });
    m_senders.insert(sender);
}

void LauncherEntryCoalescer::senderLeft(const QString& sender)
{
    // m_senders outlives take, so a sender whose values were already handed over is still reported
    // when it leaves.
    if (!m_senders.remove(sender))
        return;
    m_pending.remove(sender);
    m_gone.append(sender);
}

LauncherEntryBatch LauncherEntryCoalescer::take()
{
    struct Entry {
        quint64 sequence;
        const QString* sender;
        const QString* appUri;
        const QString* key;
        const QVariant* value;
    };
    std::vector<Entry> entries;
    for (auto sender = m_pending.cbegin(); sender != m_pending.cend(); ++sender) {
        for (auto app = sender->cbegin(); app != sender->cend(); ++app) {
            for (auto key = app->cbegin(); key != app->cend(); ++key)
                entries.push_back({ key->sequence, &sender.key(), &app.key(), &key.key(), &key->value });
        }
    }
    // Values set by one update share its sequence, so they stay together.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    LauncherEntryBatch batch;
    for (const Entry& entry : entries) {
        // Example: A count at 0, B count at 1 and A progress at 2 give three updates A, B, A,
        // while A count at 0 then A progress at 1 merge into one.
        const bool sameTarget = !batch.updates.isEmpty() && batch.updates.last().sender == *entry.sender
            && batch.updates.last().appUri == *entry.appUri;
        if (!sameTarget)
            batch.updates.append({ *entry.sender, *entry.appUri, {} });
        batch.updates.last().properties.insert(*entry.key, *entry.value);
    }
    batch.goneSenders = std::exchange(m_gone, {});
    // Cleared only after the batch is built, because the entries point into m_pending.
    m_pending.clear();
    return batch;
}
