#pragma once

#include "core/features/tray/battery/BatteryState.h"

#include <QObject>

#include <optional>

// Where the battery's charge comes from. A reading is asked for and arrives later, through
// readingArrived: none when the machine has no battery or nothing could be read.
class PowerSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins telling of changes (a plug or unplug) where the source can.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void requestReading() = 0;

signals:
    void readingArrived(std::optional<BatteryState> state);
    // Something changed: a new reading would differ.
    void changed();
};
