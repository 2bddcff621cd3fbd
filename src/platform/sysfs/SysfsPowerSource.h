#pragma once

#include "core/ports/PowerSource.h"

#include <QString>

class WorkerPool;

// The battery read from the kernel's power supplies on a worker, for machines without UPower.
// It cannot tell of changes: the poll finds them.
class SysfsPowerSource : public PowerSource {
    Q_OBJECT
public:
    SysfsPowerSource(WorkerPool& workers, QString folder, QObject* parent = nullptr);

    void start() override { }
    void stop() override { }
    void requestReading() override;

private:
    WorkerPool& m_workers;
    QString m_folder;
    // A slow firmware must not pile reads up: one at a time, and the next one after it if asked.
    bool m_reading = false;
    bool m_askedAgain = false;
};
