#pragma once

#include "AudioDevice.h"
#include "AudioSink.h"

#include <QList>
#include <QObject>
#include <QString>

class AudioSystem;

// The level and mute state of the default output device, the devices the output menu offers, and
// the requests that change them. Each value is published only when it changes.
class VolumeService : public QObject {
    Q_OBJECT
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY mutedChanged)
    Q_PROPERTY(QList<AudioDevice> devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(quint32 currentDeviceID READ currentDeviceID NOTIFY currentDeviceChanged)
    Q_PROPERTY(bool hasVolumeControl READ hasVolumeControl NOTIFY hasVolumeControlChanged)
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY availableChanged)
public:
    explicit VolumeService(AudioSystem& audio, QObject* parent = nullptr);

    void start();
    void stop();

    // 0 … 1 of the current device; its last value while there is no level to read.
    double volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    QList<AudioDevice> devices() const { return m_devices; }
    // AudioDevice::none without a default output.
    quint32 currentDeviceID() const { return m_current; }
    bool hasVolumeControl() const { return m_hasVolumeControl; }
    // A sound server answers; without one nothing above describes a real device.
    bool isAvailable() const { return m_available; }

    void setVolume(double value);
    void setMuted(bool muted);
    void selectDevice(quint32 id);

signals:
    void volumeChanged(double volume);
    void mutedChanged(bool muted);
    void devicesChanged(const QList<AudioDevice>& devices);
    void currentDeviceChanged(quint32 id);
    void hasVolumeControlChanged(bool hasControl);
    void availableChanged(bool available);

private:
    void onConnectedChanged(bool connected);
    void onSinksChanged(const QList<AudioSink>& sinks);
    void onDefaultSinkChanged(const QString& name);
    void recompute();
    const AudioSink* currentSink() const;

    AudioSystem& m_audio;
    bool m_started = false;
    bool m_connected = false;
    QList<AudioSink> m_sinks;
    QString m_defaultSinkName;

    double m_volume = 0.0;
    bool m_muted = false;
    QList<AudioDevice> m_devices;
    quint32 m_current = AudioDevice::none;
    bool m_hasVolumeControl = false;
    bool m_available = false;
};
