#pragma once

#include "core/ports/StatusItemHost.h"

#include <QDBusConnection>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DBusMenuReader;
class QDBusServiceWatcher;
class StatusItemIcons;
class StatusNotifierItemClient;
class StatusNotifierWatcher;
class WorkerPool;

// Hosts other applications' status icons on the session bus: keeps the registry itself when no
// other program does (and takes it over when that program leaves), registers as a host, and reads
// every registered item and its menu. Every call is asynchronous and bounded in time.
class DBusStatusItemHost : public StatusItemHost {
    Q_OBJECT
public:
    using BusConnector = std::function<QDBusConnection()>;

    DBusStatusItemHost(BusConnector connectBus, WorkerPool& workers, std::shared_ptr<const StatusItemIcons> icons,
        QObject* parent = nullptr);
    ~DBusStatusItemHost() override;

    void start() override;
    void stop() override;
    QList<StatusItem> items() const override;

    void activate(const QString& id, QPoint at) override;
    void secondaryActivate(const QString& id, QPoint at) override;
    void scroll(const QString& id, int delta, Qt::Orientation orientation) override;
    void contextMenu(const QString& id, QPoint at) override;
    void requestMenu(const QString& id) override;
    void releaseMenu(const QString& id) override;
    void menuEntryChosen(const QString& id, int entryId) override;
    void submenuOpening(const QString& id, int entryId) override;

private slots:
    void itemRegistered(const QString& id);
    void itemUnregistered(const QString& id);

private:
    void followWatcher(bool follow);
    void claimWatcher();
    void joinWatcher();
    void requestName(const QString& name, std::function<void(bool owned)> done);
    void releaseName(const QString& name);
    void addItems(const QStringList& ids);
    void forgetItems();
    void forgetMenu(const QString& id);
    void dropReader(DBusMenuReader* reader);
    StatusNotifierItemClient* client(const QString& id) const;
    void callMenu(const QString& id, const QString& method, const QVariantList& arguments);
    QString hostName() const;

    BusConnector m_connectBus;
    std::optional<QDBusConnection> m_bus;
    WorkerPool& m_workers;
    std::shared_ptr<const StatusItemIcons> m_icons;
    StatusNotifierWatcher* m_watcher = nullptr;
    QDBusServiceWatcher* m_watcherOwner = nullptr;
    QDBusServiceWatcher* m_itemOwners = nullptr;
    bool m_ownsWatcher = false;
    QStringList m_order;
    QHash<QString, QPointer<StatusNotifierItemClient>> m_clients;
    // The menus someone shows, read again on every change until their last follower lets go.
    struct FollowedMenu {
        QPointer<DBusMenuReader> reader;
        int followers = 0;
    };
    QHash<QString, FollowedMenu> m_menus;
    bool m_started = false;
    // Answers to an earlier start are not this session's.
    quint64 m_session = 0;
};
