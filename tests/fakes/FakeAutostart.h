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
        if (!failure.isEmpty())
            return failure;
        registered = value;
        return std::nullopt;
    }

    bool registered = false;
    // What the next requests fail with; none while empty.
    QString failure;
    QList<bool> requests;
    std::function<void(bool)> onRequest;
};
