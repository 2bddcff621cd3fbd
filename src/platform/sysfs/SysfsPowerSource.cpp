/*
 * Runs PowerSupplies::read for its folder on a worker and emits readingArrived with the result;
 * start() and stop() do nothing.
 */
#include "SysfsPowerSource.h"

#include "PowerSupplies.h"
#include "core/services/Background.h"

SysfsPowerSource::SysfsPowerSource(WorkerPool& workers, QString folder, QObject* parent)
    : PowerSource(parent)
    , m_workers(workers)
    , m_folder(std::move(folder))
{
}

void SysfsPowerSource::requestReading()
{
    if (m_reading) {
        m_askedAgain = true;
        return;
    }
    m_reading = true;
    // Only a copy of the folder goes to the worker; the reply runs back on this object.
    runInBackground<std::optional<BatteryState>>(
        m_workers, this, [folder = m_folder] { return PowerSupplies::read(folder); },
        [this](std::optional<BatteryState> state) {
            m_reading = false;
            emit readingArrived(state);
            // Any number of requests during one read yield exactly one more read, started after
            // the result is emitted.
            if (std::exchange(m_askedAgain, false))
                requestReading();
        });
}
