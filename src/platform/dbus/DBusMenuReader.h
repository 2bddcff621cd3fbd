#pragma once

#include "SerialReads.h"
#include "core/features/tray/statusitems/StatusMenuEntry.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class StatusItemIcons;
class WorkerPool;

// An application's com.canonical.dbusmenu menu, read on request and again whenever the application
// says its layout or its entries changed, for as long as this object lives. One read at a time:
// a burst of changes makes one more read, so answers arrive in order and none is stale.
class DBusMenuReader : public QObject {
    Q_OBJECT
public:
    DBusMenuReader(QDBusConnection bus, QString service, QString path, WorkerPool& workers,
        std::shared_ptr<const StatusItemIcons> icons, QObject* parent = nullptr);
    ~DBusMenuReader() override;

    QString path() const { return m_path; }
    // A read is on its way; its answer has not arrived yet.
    bool isReading() const { return m_reads.isReading(); }

public slots:
    // Answered by arrived or failed.
    void read();

signals:
    // The whole menu, its named icons resolved.
    void arrived(const StatusMenuEntry& root);
    void failed();

private:
    void followSignals(bool follow);
    void resolveIcons(StatusMenuEntry root);

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    WorkerPool& m_workers;
    std::shared_ptr<const StatusItemIcons> m_icons;
    SerialReads m_reads;
};
