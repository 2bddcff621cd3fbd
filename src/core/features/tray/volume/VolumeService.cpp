/*
 * Keeps a copy of the sound server's sinks and default sink name, and derives the published level,
 * mute state, device list and current device from them. Each of the three server notifications
 * updates the copy and calls recompute, which finds the current sink by name and publishes every
 * derived value through publish. Requests go straight to the server, and the requested value is
 * published at once rather than when the server echoes it. Notifications reach the service only
 * between start and stop.
 */
#include "VolumeService.h"

#include "OutputDevices.h"
#include "core/ports/AudioSystem.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcVolume, "app.pellux.Pellux.volume", QtInfoMsg)

namespace {

// Assigns and emits only when the value differs, so repeated notifications with equal data stay
// silent; changed is a pointer to a VolumeService signal, emitted on service.
template <typename T, typename Signal> void publish(VolumeService* service, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    emit(service->*changed)(value);
}

} // namespace

VolumeService::VolumeService(AudioSystem& audio, QObject* parent)
    : QObject(parent)
    , m_audio(audio)
{
}

void VolumeService::start()
{
    // A second start would connect every notification twice.
    if (m_started)
        return;
    m_started = true;
    connect(&m_audio, &AudioSystem::connectedChanged, this, &VolumeService::onConnectedChanged);
    connect(&m_audio, &AudioSystem::sinksChanged, this, &VolumeService::onSinksChanged);
    connect(&m_audio, &AudioSystem::defaultSinkChanged, this, &VolumeService::onDefaultSinkChanged);
    connect(&m_audio, &AudioSystem::volumeRequestFailed, this,
        [](quint32 sink) { qCCritical(lcVolume, "setVolume failed for device %u", sink); });
    connect(&m_audio, &AudioSystem::defaultSinkRequestFailed, this,
        [](int error) { qCCritical(lcVolume, "selectDevice failed: %d", error); });
    m_audio.start();
}

void VolumeService::stop()
{
    if (!m_started)
        return;
    m_started = false;
    QObject::disconnect(&m_audio, nullptr, this, nullptr);
    m_audio.stop();
    // Handled as a lost server: the sinks are emptied and recomputed, so every property falls back
    // to its no-server value and is published, except the volume, which keeps its last value.
    onConnectedChanged(false);
}

void VolumeService::setVolume(double value)
{
    if (!m_hasVolumeControl)
        return;
    // Out-of-range requests are clamped, so 1.3 is sent and published as 1.0, the same range
    // recompute publishes.
    const double level = std::clamp(value, 0.0, 1.0);
    m_audio.setVolume(m_current, level);
    publish(this, m_volume, level, &VolumeService::volumeChanged);
    // Raising the level unmutes; lowering it to nothing does not mute.
    if (level > 0.0 && m_muted)
        setMuted(false);
}

void VolumeService::setMuted(bool muted)
{
    // Needs a current sink; setVolume relies instead on m_hasVolumeControl, which recompute sets
    // only when there is one.
    if (!currentSink())
        return;
    m_audio.setMuted(m_current, muted);
    publish(this, m_muted, muted, &VolumeService::mutedChanged);
}

void VolumeService::selectDevice(quint32 id)
{
    const bool known = std::any_of(m_sinks.begin(), m_sinks.end(), [id](const AudioSink& s) { return s.index == id; });
    // Unknown ids and the device already current send nothing; the switch shows only once the
    // server reports a new default sink name.
    if (known && id != m_current)
        m_audio.setDefaultSink(id);
}

void VolumeService::onConnectedChanged(bool connected)
{
    m_connected = connected;
    if (!connected) {
        m_sinks.clear();
        m_defaultSinkName.clear();
    }
    recompute();
}

void VolumeService::onSinksChanged(const QList<AudioSink>& sinks)
{
    m_sinks = sinks;
    recompute();
}

void VolumeService::onDefaultSinkChanged(const QString& name)
{
    m_defaultSinkName = name;
    recompute();
}

const AudioSink* VolumeService::currentSink() const
{
    for (const AudioSink& sink : m_sinks)
        if (sink.index == m_current)
            return &sink;
    return nullptr;
}

void VolumeService::recompute()
{
    quint32 current = AudioDevice::none;
    // If several sinks share the default name, the last one wins; no match leaves
    // AudioDevice::none.
    for (const AudioSink& sink : std::as_const(m_sinks))
        if (sink.name == m_defaultSinkName)
            current = sink.index;
    publish(this, m_current, current, &VolumeService::currentDeviceChanged);
    const AudioSink* sink = currentSink();
    // A sink without channels leaves m_volume at its previous value, as volume() promises.
    if (sink && sink->hasVolume)
        publish(this, m_volume, std::clamp(sink->volume, 0.0, 1.0), &VolumeService::volumeChanged);
    publish(this, m_muted, sink && sink->muted, &VolumeService::mutedChanged);
    publish(this, m_hasVolumeControl, sink && sink->hasVolume, &VolumeService::hasVolumeControlChanged);
    // Listed with the index just found, so a virtual default sink still appears in the menu.
    publish(this, m_devices, OutputDevices::listed(m_sinks, current), &VolumeService::devicesChanged);
    // Published after the other values.
    publish(this, m_available, m_connected, &VolumeService::availableChanged);
}
