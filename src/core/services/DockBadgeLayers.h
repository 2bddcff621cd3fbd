#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// What each sender set for each application, key by key. Of the values senders hold for one key,
// the one set last wins; when a sender leaves, the newest value left by the others shows again.
// Every operation costs O(log n) per key touched, however many senders and applications there are.
class DockBadgeLayers {
public:
    // Sets the given keys of `app` for `sender`, newer than any value set before.
    void set(const QString& sender, const QString& app, const QVariantMap& values);
    // Forgets what `sender` set; returns the applications whose values changed.
    QStringList removeSender(const QString& sender);
    void removeApp(const QString& app);
    void clear();

    bool contains(const QString& app) const { return m_apps.contains(app); }
    QStringList apps() const { return m_apps.keys(); }
    // The winning value of each key of `app`.
    QVariantMap values(const QString& app) const;

private:
    struct App {
        // key -> the value of each sender that set it, by when it was set
        QHash<QString, QMap<quint64, QVariant>> values;
        // sender -> key -> when it set its value
        QHash<QString, QHash<QString, quint64>> senders;
    };

    void removeSenderOf(App& app, const QString& sender);

    QHash<QString, App> m_apps;
    QHash<QString, QSet<QString>> m_appsOfSender;
    quint64 m_nextSequence = 0;
};
