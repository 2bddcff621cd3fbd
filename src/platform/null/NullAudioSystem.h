#pragma once

#include "core/ports/AudioSystem.h"

// No sound server: the volume item shows no level.
class NullAudioSystem : public AudioSystem {
    Q_OBJECT
public:
    using AudioSystem::AudioSystem;

    void start() override { }
    void stop() override { }
    void setVolume(quint32, double) override { }
    void setMuted(quint32, bool) override { }
    void setDefaultSink(quint32) override { }
};
