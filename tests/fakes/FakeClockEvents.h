#pragma once

#include "core/ports/ClockEvents.h"

// Says the clock changed when told to; tells whether it is running.
class FakeClockEvents : public ClockEvents {
    Q_OBJECT
public:
    using ClockEvents::ClockEvents;

    void start() override { running = true; }
    void stop() override { running = false; }
    void announce() { emit clockChanged(); }

    bool running = false;
};
