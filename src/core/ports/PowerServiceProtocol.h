#pragma once

#include "core/models/PowerAction.h"

// Carries out a power action. Fire-and-forget: the request is sent and never waited for; a
// failure is logged by the service, never shown.
class PowerServiceProtocol {
public:
    virtual ~PowerServiceProtocol() = default;

    virtual void perform(PowerAction action) = 0;
};
