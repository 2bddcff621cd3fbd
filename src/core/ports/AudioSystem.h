#pragma once

#include "core/features/tray/volume/AudioSink.h"

#include <QList>
#include <QObject>
#include <QString>

// The sound server: its sinks, which one is the default, their levels and mute states. Requests
// go out and may be refused; what the server then holds comes back through the signals.
class AudioSystem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Connects, and connects again whenever the server goes away and comes back.
    virtual void start() = 0;
    virtual void stop() = 0;

    // `level` is a fraction of the server's 100 %; the balance between channels is kept.
    virtual void setVolume(quint32 sink, double level) = 0;
    virtual void setMuted(quint32 sink, bool muted) = 0;
    // Makes the sink the default output and moves the streams that play elsewhere to it.
    virtual void setDefaultSink(quint32 sink) = 0;

signals:
    // While not connected there are no sinks and no default.
    void connectedChanged(bool connected);
    // Every sink, in the server's order.
    void sinksChanged(const QList<AudioSink>& sinks);
    void defaultSinkChanged(const QString& name);
    void volumeRequestFailed(quint32 sink);
    // `error` is the server's error code.
    void defaultSinkRequestFailed(int error);
};
