#pragma once

#include <QString>
#include <QtGlobal>

// One sink as the sound server describes it: what the volume item shows and what tells a real
// output device from a virtual one.
struct AudioSink {
    quint32 index = 0;
    // The server's name; the default sink is named by it.
    QString name {};
    // The name people read ("Built-in Audio Analog Stereo").
    QString description {};
    // The channels averaged; 1.0 is the server's 100 %, more is amplified.
    double volume = 0.0;
    bool muted = false;
    // A sink without channels has no level to read or set.
    bool hasVolume = true;
    bool isHardware = false;
    bool isNetwork = false;
    // The "device.class" property: "sound" for cards, "abstract" for null sinks, "filter" for
    // sinks that process another sink's sound, "monitor" for monitors.
    QString deviceClass {};

    bool operator==(const AudioSink&) const = default;
};
