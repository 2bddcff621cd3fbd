#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct LauncherEntryUpdate {
    QString sender;
    QString appUri;
    QVariantMap properties;

    bool operator==(const LauncherEntryUpdate&) const = default;
};

// What happened on the bus since the last hand-over: the updates, then the senders that left.
struct LauncherEntryBatch {
    QList<LauncherEntryUpdate> updates;
    QStringList goneSenders;

    bool isEmpty() const { return updates.isEmpty() && goneSenders.isEmpty(); }
};

// Launcher-entry updates gathered between two hand-overs: for each sender and application only the
// newest value of each key Pellux reads, handed over in the order those values were set, so that
// applying the batch ends in the same state as applying every update. What waits is bounded: a
// sender has at most maxAppsPerSender applications waiting (updates of further ones are dropped),
// and only numbers and booleans are kept, the kinds every key Pellux reads holds.
class LauncherEntryCoalescer {
public:
    static constexpr qsizetype maxAppsPerSender = 64;

    void add(const QString& sender, const QString& appUri, const QVariantMap& properties);
    // Drops what `sender` left waiting; a sender that never sent anything is not reported.
    void senderLeft(const QString& sender);
    bool isEmpty() const { return m_pending.isEmpty() && m_gone.isEmpty(); }
    LauncherEntryBatch take();

private:
    struct Value {
        QVariant value;
        quint64 sequence = 0;
    };
    using Keys = QHash<QString, Value>;

    QHash<QString, QHash<QString, Keys>> m_pending; // sender -> app uri -> key -> newest value
    QSet<QString> m_senders; // every sender on the bus that has sent an update
    QStringList m_gone;
    quint64 m_nextSequence = 0;
};
