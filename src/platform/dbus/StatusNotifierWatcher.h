#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

class QDBusServiceWatcher;

// The registry applications announce their status icons to (org.kde.StatusNotifierWatcher), for
// when no other program on the session keeps one. It lists each item as "service/path" in the
// order it registered and forgets it when its owner leaves the bus.
class StatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    static constexpr const char* serviceName = "org.kde.StatusNotifierWatcher";
    static constexpr const char* objectPath = "/StatusNotifierWatcher";
    // Far more than any desktop shows; a flood of registrations stops here.
    static constexpr int maxItems = 256;

    explicit StatusNotifierWatcher(QDBusConnection bus, QObject* parent = nullptr);
    ~StatusNotifierWatcher() override;

    // Puts the registry on the bus under its object path; the name is the caller's to own.
    bool publish();
    void withdraw();

    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return !m_hosts.isEmpty(); }
    int protocolVersion() const { return 0; }

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& serviceOrPath);
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString& service);

signals:
    Q_SCRIPTABLE void StatusNotifierItemRegistered(const QString& item);
    Q_SCRIPTABLE void StatusNotifierItemUnregistered(const QString& item);
    Q_SCRIPTABLE void StatusNotifierHostRegistered();
    Q_SCRIPTABLE void StatusNotifierHostUnregistered();

private:
    void ownerLeft(const QString& service);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_owners;
    QStringList m_items;
    QStringList m_hosts;
    bool m_published = false;
};
