#pragma once

#include "platform/dbus/LauncherEntryCoalescer.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class QDBusMessage;

// Takes launcher-entry signals in the bus connection's own thread and hands them on once per
// frame, gathered. Qt hands every signal to its receiver as an event that holds the libdbus message;
// libdbus counts such messages against the connection and stops reading past a limit, and resumes
// from whichever thread frees the message that brings it below. Qt can re-arm its socket notifier
// only from the connection's thread, so messages freed in any other thread after a flood leave the
// connection deaf for good. Here every message is freed in that thread, as soon as it is read.
class LauncherEntryReceiver : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds handOverInterval { 16 };

    using QObject::QObject;

signals:
    // In the receiver's thread; connect with a queued connection.
    void received(const LauncherEntryBatch& batch);

private slots:
    void onUpdate(const QDBusMessage& message);
    void onNameOwnerChanged(const QDBusMessage& message);

private:
    void handOverSoon();
    void handOver();

    LauncherEntryCoalescer m_pending;
    QTimer* m_handOverTimer = nullptr;
};
