#pragma once

#include "SerialReads.h"
#include "core/features/tray/statusitems/StatusItem.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>
#include <optional>

class StatusItemIcons;
class WorkerPool;

// One application's status icon, read over the bus: its properties when it appears and again
// whenever it tells of a change (bursts make one read), its icons resolved on the workers. Nothing
// is known until the first read has arrived.
class StatusNotifierItemClient : public QObject {
    Q_OBJECT
public:
    StatusNotifierItemClient(QDBusConnection bus, QString id, WorkerPool& workers,
        std::shared_ptr<const StatusItemIcons> icons, QObject* parent = nullptr);
    ~StatusNotifierItemClient() override;

    QString service() const { return m_service; }
    QString path() const { return m_path; }
    QString menuPath() const { return m_menuPath; }
    std::optional<StatusItem> item() const { return m_item; }

    // Calls a method of the item without waiting for an answer.
    void call(const QString& method, const QVariantList& arguments);

    // "service/path", or a bare service at the protocol's usual path.
    static std::pair<QString, QString> serviceAndPath(const QString& id);

signals:
    void changed();

private slots:
    void refresh();

private:
    void followSignals(bool follow);
    void take(const QVariantMap& properties);

    QDBusConnection m_bus;
    QString m_id;
    QString m_service;
    QString m_path;
    WorkerPool& m_workers;
    std::shared_ptr<const StatusItemIcons> m_icons;
    std::optional<StatusItem> m_item;
    QString m_menuPath;
    SerialReads m_reads;
    quint64 m_generation = 0;
};
