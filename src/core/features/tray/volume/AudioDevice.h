#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>

// An output device as the volume menu offers it: the sound server's sink index and its name.
struct AudioDevice {
    // Sink indices start at 0, so "no device" is the server's own invalid index.
    static constexpr quint32 none = std::numeric_limits<quint32>::max();

    quint32 id = none;
    QString name {};

    bool operator==(const AudioDevice&) const = default;
};
