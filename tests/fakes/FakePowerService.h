#pragma once

#include "core/ports/PowerServiceProtocol.h"

#include <QList>

// Records the power actions asked for, in order.
class FakePowerService : public PowerServiceProtocol {
public:
    void perform(PowerAction action) override { performed.append(action); }

    QList<PowerAction> performed;
};
