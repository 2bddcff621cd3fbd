#pragma once

#include "core/ports/Autostart.h"

#include <QList>

#include <functional>

// A registration in memory; the next requests can be made to fail.
class FakeAutostart : public Autostart {
public:
    bool isRegistered() const override { return registered; }
    std::optional<QString> setRegistered(bool value) override
    {
        requests.append(value);
        if (onRequest)
            onRequest(value);
        if (failure)
            return failure;
        registered = value;
        return std::nullopt;
    }

    bool registered = false;
    std::optional<QString> failure;
    QList<bool> requests;
    std::function<void(bool)> onRequest;
};
