#pragma once

#include <QDateTime>

#include <chrono>

// When the clock's text next changes: at the next whole minute of the local time, or the next
// whole second when it shows seconds.
namespace ClockSchedule {

std::chrono::milliseconds untilNextChange(const QDateTime& now, bool showsSeconds);

} // namespace ClockSchedule
