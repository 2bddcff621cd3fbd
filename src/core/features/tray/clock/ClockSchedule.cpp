#include "ClockSchedule.h"

namespace ClockSchedule {

std::chrono::milliseconds untilNextChange(const QDateTime& now, bool showsSeconds)
{
    const qint64 period = showsSeconds ? 1'000 : 60'000;
    // The local reading: a zone whose offset is not whole minutes turns its minutes elsewhere.
    const qint64 local = now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1'000;
    const qint64 intoPeriod = ((local % period) + period) % period;
    return std::chrono::milliseconds(period - intoPeriod);
}

} // namespace ClockSchedule
