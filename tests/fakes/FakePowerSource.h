#pragma once

#include "core/ports/PowerSource.h"

// Answers each reading with the state the test set; counts the requests.
class FakePowerSource : public PowerSource {
    Q_OBJECT
public:
    using PowerSource::PowerSource;

    void start() override { running = true; }
    void stop() override { running = false; }
    void requestReading() override
    {
        ++requests;
        if (answersAtOnce)
            emit readingArrived(state);
    }
    void announceChange() { emit changed(); }

    std::optional<BatteryState> state;
    bool answersAtOnce = true;
    bool running = false;
    int requests = 0;
};
