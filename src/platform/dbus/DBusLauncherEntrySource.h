#pragma once

#include "core/ports/LauncherEntrySource.h"

#include <QDBusConnection>

class LauncherEntryReceiver;
struct LauncherEntryBatch;

// Launcher-entry updates as applications send them on a bus: `Update(s app_uri, a{sv} properties)`
// signals of com.canonical.Unity.LauncherEntry from any connection and any object path. The signals
// are taken in the bus connection's own thread and arrive here gathered, once per frame however
// fast they are sent. One subscription to the bus's name changes, filtered here, tells when a
// sender leaves. Give it a connection of its own, so that a flood of updates never delays other
// traffic.
class DBusLauncherEntrySource : public LauncherEntrySource {
    Q_OBJECT
public:
    explicit DBusLauncherEntrySource(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DBusLauncherEntrySource() override;

    void start() override;
    void stop() override;

private:
    void subscribe();
    void unsubscribe();
    void deliver(const LauncherEntryBatch& batch);
    void requestName();
    void releaseName();

    QDBusConnection m_bus;
    // Lives in the bus connection's thread while started.
    LauncherEntryReceiver* m_receiver = nullptr;
    // Batches of an earlier start still on their way are dropped.
    quint64 m_generation = 0;
};
