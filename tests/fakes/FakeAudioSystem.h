/*
 * A sound-server double whose control calls only count or record their arguments and change no
 * state, while serve and goAway emit the server's signals so tests can drive listeners. The
 * request structs use a defaulted operator==, so recorded lists compare directly with expected
 * ones.
 */
#pragma once

#include "core/ports/AudioSystem.h"

#include <QList>

// A scriptable sound server: tests play its signals and read the requests it was sent.
class FakeAudioSystem : public AudioSystem {
    Q_OBJECT
public:
    using AudioSystem::AudioSystem;

    struct VolumeRequest {
        quint32 sink;
        double level;
        bool operator==(const VolumeRequest&) const = default;
    };
    struct MuteRequest {
        quint32 sink;
        bool muted;
        bool operator==(const MuteRequest&) const = default;
    };

    void start() override { ++starts; }
    void stop() override { ++stops; }
    void setVolume(quint32 sink, double level) override { volumeRequests.append({ sink, level }); }
    void setMuted(quint32 sink, bool muted) override { muteRequests.append({ sink, muted }); }
    void setDefaultSink(quint32 sink) override { defaultSinkRequests.append(sink); }

    // Connected, with these sinks and this default.
    void serve(const QList<AudioSink>& sinks, const QString& defaultSink)
    {
        // The signals fire in this order: connection first, then sinks, then the default sink's
        // name.
        emit connectedChanged(true);
        emit sinksChanged(sinks);
        emit defaultSinkChanged(defaultSink);
    }
    void goAway() { emit connectedChanged(false); }

    int starts = 0;
    int stops = 0;
    QList<VolumeRequest> volumeRequests;
    QList<MuteRequest> muteRequests;
    QList<quint32> defaultSinkRequests;
};
