#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The keys of a launcher-entry update that Pellux reads; sources pass on no others.
namespace LauncherEntryKeys {
inline const QString count = QStringLiteral("count");
inline const QString countVisible = QStringLiteral("count-visible");
inline const QString progress = QStringLiteral("progress");
inline const QString progressVisible = QStringLiteral("progress-visible");
inline const QString urgent = QStringLiteral("urgent");
inline const QStringList all { count, countVisible, progress, progressVisible, urgent };
} // namespace LauncherEntryKeys

// Where applications' launcher-entry updates (count, progress, urgency) come from. A sender is the
// connection that sent an update; senderGone tells that it left, so what it set no longer holds.
class LauncherEntrySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "application://" + a desktop file id + ".desktop": no file name is longer than 255 bytes,
    // so a longer uri names no application and is dropped unread.
    static constexpr qsizetype maxAppUriLength = 300;

    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    // `properties` holds only the keys the sender changed.
    void updated(const QString& sender, const QString& appUri, const QVariantMap& properties);
    void senderGone(const QString& sender);
};
