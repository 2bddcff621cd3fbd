#pragma once

#include "PulseMainLoop.h"
#include "core/features/tray/volume/ReconnectBackoff.h"
#include "core/ports/AudioSystem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QTimer>

#include <pulse/def.h>
#include <pulse/volume.h>

#include <memory>

struct pa_context;
struct pa_sink_info;
struct pa_sink_input_info;
struct pa_server_info;

// The PulseAudio client API (PipeWire's pulse server speaks it too), without blocking the caller:
// every request is answered by a callback. The sinks and the default sink are followed through the
// server's change events. When the server goes away, the sinks go with it and Pellux tries again
// after a growing pause; it never starts a server of its own.
class PulseAudioSystem : public AudioSystem {
    Q_OBJECT
public:
    explicit PulseAudioSystem(PulseMainLoop::Kind loop = PulseMainLoop::Kind::FollowQt, QObject* parent = nullptr);
    ~PulseAudioSystem() override;

    void start() override;
    void stop() override;
    void setVolume(quint32 sink, double level) override;
    void setMuted(quint32 sink, bool muted) override;
    void setDefaultSink(quint32 sink) override;

private:
    // A sink as read, with the channel volumes a new level is scaled from.
    struct SinkState {
        AudioSink sink;
        pa_cvolume channels;
    };

    static void onContextState(pa_context* context, void* self);
    static void onEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self);
    static void onSinkListed(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void onSinkRead(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onVolumeSet(pa_context* context, int success, void* self);
    static void onDefaultSinkSet(pa_context* context, int success, void* self);
    static void onSinkInputListed(pa_context* context, const pa_sink_input_info* info, int eol, void* self);
    static SinkState stateOf(const pa_sink_info& info);

    void connectToServer();
    // Ends the connection and the loop, telling no one.
    void disconnectFromServer();
    void closeContext();
    void contextReady();
    void contextLost();
    void readSink(quint32 index);
    void readServer();
    void sinkRead(const SinkState& state);
    void sinkRemoved(quint32 index);
    void sinksListed(const QList<SinkState>& states);
    void defaultSinkRead(const QString& name);
    void publishSinks();
    // Hands what a callback learnt to the main thread: at once when libpulse calls back there.
    template <typename Work> void toMainThread(Work work);

    PulseMainLoop::Kind m_loopKind;
    std::unique_ptr<PulseMainLoop> m_loop;
    pa_context* m_context = nullptr;
    // Counts the contexts closed, so late results of an old one are known.
    quint64 m_contextSerial = 0;
    bool m_started = false;
    bool m_connected = false;
    QTimer m_reconnect;
    ReconnectBackoff m_backoff;
    // By index: the server's order.
    QMap<quint32, SinkState> m_sinks;
    QString m_defaultSink;
    // Filled by the sink list's callbacks until the list ends.
    QList<SinkState> m_listing;
    // The sink the streams move to once the server has taken it as the default.
    quint32 m_movingTo = 0;
    // The sink each volume request went to, in the order sent; answers come back in that order.
    QList<quint32> m_volumeRequests;
};
