/*
 * Keeps a PulseAudio context connected through a PulseMainLoop and mirrors the server's sinks and
 * default sink on the Qt side. The static callbacks run wherever libpulse calls back. They fill
 * m_listing or m_volumeRequests under the loop's lock and pass results through toMainThread to
 * methods that update m_sinks and m_defaultSink and emit signals. closeContext increments
 * m_contextSerial, so queued work from a closed context is discarded. The order is start, then
 * connectToServer, then contextReady or contextLost, and lost connections are retried on a backoff
 * timer until stop.
 */
#include "PulseAudioSystem.h"

#include "PulseLibrary.h"
#include "PulseVolume.h"

#include <QLoggingCategory>

#include <pulse/error.h>

// lcPulse is also used by PulseLibrary.cpp, which declares it without defining it.
Q_LOGGING_CATEGORY(lcPulse, "app.pellux.Pellux.volume", QtInfoMsg)

namespace {

// Every libpulse callback gets this object as its userdata pointer; this turns it back into the
// object.
PulseAudioSystem* owner(void* self)
{
    return static_cast<PulseAudioSystem*>(self);
}

// Answers come through the callbacks, so the operation handle is released at once. It is null when
// a request could not be sent.
void dropOperation(pa_operation* operation)
{
    if (operation)
        pulse().operation_unref(operation);
}

// The caller must free the returned list; connectToServer does this once the context has been
// created.
pa_proplist* clientProperties()
{
    pa_proplist* properties = pulse().proplist_new();
    pulse().proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Pellux");
    pulse().proplist_sets(properties, PA_PROP_APPLICATION_ID, "app.pellux.Pellux");
    return properties;
}

} // namespace

PulseAudioSystem::PulseAudioSystem(PulseMainLoop::Kind loop, QObject* parent)
    : AudioSystem(parent)
    , m_loopKind(loop)
{
    // Single-shot, so each failure schedules exactly one new attempt, with a delay taken from
    // m_backoff.
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &PulseAudioSystem::connectToServer);
}

// Nothing is told from here: whoever listened may be gone already.
PulseAudioSystem::~PulseAudioSystem()
{
    disconnectFromServer();
}

// Results of a context that has been closed meanwhile are dropped on arrival.
template <typename Work> void PulseAudioSystem::toMainThread(Work work)
{
    // When libpulse calls back on the main thread, the work runs at once, in the callback.
    // Otherwise it is queued to this object's thread with the serial of the context that was
    // current when it was queued.
    if (m_loop->sharesMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, context = m_contextSerial, work = std::move(work)] {
            if (context == m_contextSerial)
                work();
        },
        Qt::QueuedConnection);
}

void PulseAudioSystem::start()
{
    // Without libpulse the item simply never connects.
    if (m_started || !PulseLibrary::open())
        return;
    m_started = true;
    m_loop = PulseMainLoop::create(m_loopKind);
    connectToServer();
}

void PulseAudioSystem::stop()
{
    if (!m_started)
        return;
    // Saved beforehand, because disconnectFromServer clears m_connected.
    const bool wasConnected = m_connected;
    disconnectFromServer();
    if (wasConnected)
        emit connectedChanged(false);
}

void PulseAudioSystem::disconnectFromServer()
{
    // closeContext still needs m_loop for its lock, so the loop is reset only after it.
    m_started = false;
    m_reconnect.stop();
    closeContext();
    // The threaded loop's thread ends here, so no callback can come after.
    m_loop.reset();
    m_connected = false;
    m_sinks.clear();
    m_defaultSink.clear();
}

void PulseAudioSystem::connectToServer()
{
    // The reconnect timer may fire after stop, or while a context already exists; both cases are
    // ignored.
    if (!m_started || m_context)
        return;
    m_loop->locked([this] {
        pa_proplist* properties = clientProperties();
        m_context = pulse().context_new_with_proplist(m_loop->api(), "Pellux", properties);
        pulse().proplist_free(properties);
        if (!m_context)
            return;
        pulse().context_set_state_callback(m_context, &PulseAudioSystem::onContextState, this);
        // A taskbar never starts a sound server of its own.
        if (pulse().context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            // The state callback is removed before the unref, so a context that failed to connect
            // never calls back into this object.
            pulse().context_set_state_callback(m_context, nullptr, nullptr);
            pulse().context_unref(m_context);
            m_context = nullptr;
        }
    });
    // A context that could not be created or connected is retried after the next backoff delay.
    if (!m_context)
        m_reconnect.start(m_backoff.next());
}

void PulseAudioSystem::closeContext()
{
    if (!m_context)
        return;
    // Once the serial is raised, queued results of this context are dropped. Its partial listing
    // and outstanding volume requests are cleared, so a new context starts empty.
    m_loop->locked([this] {
        pulse().context_set_state_callback(m_context, nullptr, nullptr);
        pulse().context_set_subscribe_callback(m_context, nullptr, nullptr);
        pulse().context_disconnect(m_context);
        pulse().context_unref(m_context);
        m_context = nullptr;
        ++m_contextSerial;
        m_listing.clear();
        m_volumeRequests.clear();
    });
}

void PulseAudioSystem::onContextState(pa_context* context, void* self)
{
    // Runs on the loop's thread. When the context becomes ready it subscribes to sink and server
    // events, then asks for the full sink list and for the server info that names the default
    // sink.
    switch (pulse().context_get_state(context)) {
    case PA_CONTEXT_READY:
        pulse().context_set_subscribe_callback(context, &PulseAudioSystem::onEvent, self);
        dropOperation(pulse().context_subscribe(context,
            pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER), nullptr, nullptr));
        dropOperation(pulse().context_get_sink_info_list(context, &PulseAudioSystem::onSinkListed, self));
        dropOperation(pulse().context_get_server_info(context, &PulseAudioSystem::onServerInfo, self));
        owner(self)->toMainThread([s = owner(self)] { s->contextReady(); });
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        owner(self)->toMainThread([s = owner(self)] { s->contextLost(); });
        break;
    default:
        break;
    }
}

void PulseAudioSystem::contextReady()
{
    // A successful connection resets the retry delays, even when m_connected was already true.
    m_backoff.reset();
    if (m_connected)
        return;
    m_connected = true;
    emit connectedChanged(true);
}

// The context cannot be freed from inside its own callback; this runs after it has returned.
void PulseAudioSystem::contextLost()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            closeContext();
            m_sinks.clear();
            m_defaultSink.clear();
            if (m_connected) {
                m_connected = false;
                qCWarning(lcPulse, "The sound server went away; trying again");
                emit connectedChanged(false);
            }
            // No retry after stop, because m_started is false by then.
            if (m_started)
                m_reconnect.start(m_backoff.next());
        },
        Qt::QueuedConnection);
}

void PulseAudioSystem::onEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self)
{
    // libpulse packs the event's facility and kind into one value; the masks separate them.
    const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
        // A removed sink cannot be read any more, so only its index is passed on. A new or changed
        // sink is read again by index.
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE)
            owner(self)->toMainThread([s = owner(self), index] { s->sinkRemoved(index); });
        else
            dropOperation(pulse().context_get_sink_info_by_index(context, index, &PulseAudioSystem::onSinkRead, self));
    } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        dropOperation(pulse().context_get_server_info(context, &PulseAudioSystem::onServerInfo, self));
    }
}

// hasVolume is false for a sink with no channels. The raw channel volumes are kept so that
// setVolume can scale them.
PulseAudioSystem::SinkState PulseAudioSystem::stateOf(const pa_sink_info& info)
{
    SinkState state;
    AudioSink& sink = state.sink;
    sink.index = info.index;
    sink.name = QString::fromUtf8(info.name);
    sink.description = QString::fromUtf8(info.description);
    sink.volume = PulseVolume::level(info.volume);
    sink.muted = info.mute != 0;
    sink.hasVolume = info.volume.channels > 0;
    sink.isHardware = info.flags & PA_SINK_HARDWARE;
    sink.isNetwork = info.flags & PA_SINK_NETWORK;
    sink.deviceClass = QString::fromUtf8(pulse().proplist_gets(info.proplist, PA_PROP_DEVICE_CLASS));
    state.channels = info.volume;
    return state;
}

// libpulse calls this once for each sink, then once more with info null. If that last call reports
// an error (eol < 0), the partial list is discarded. Otherwise std::exchange hands the list over
// and leaves m_listing empty for the next listing.
void PulseAudioSystem::onSinkListed(pa_context*, const pa_sink_info* info, int eol, void* self)
{
    PulseAudioSystem* s = owner(self);
    if (info) {
        s->m_listing.append(stateOf(*info));
        return;
    }
    if (eol < 0) {
        s->m_listing.clear();
        return;
    }
    s->toMainThread([s, states = std::exchange(s->m_listing, {})] { s->sinksListed(states); });
}

// The closing call of a read by index has info null and is ignored.
void PulseAudioSystem::onSinkRead(pa_context*, const pa_sink_info* info, int, void* self)
{
    if (info)
        owner(self)->toMainThread([s = owner(self), state = stateOf(*info)] { s->sinkRead(state); });
}

void PulseAudioSystem::onServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    if (!info)
        return;
    const QString name = QString::fromUtf8(info->default_sink_name);
    owner(self)->toMainThread([s = owner(self), name] { s->defaultSinkRead(name); });
}

// A full listing replaces every known sink, so sinks missing from it are gone.
void PulseAudioSystem::sinksListed(const QList<SinkState>& states)
{
    m_sinks.clear();
    for (const SinkState& state : states)
        m_sinks.insert(state.sink.index, state);
    publishSinks();
}

// Nothing is published when the sink already known is equal to the one just read, so repeated
// change events for an unchanged sink are not passed on.
void PulseAudioSystem::sinkRead(const SinkState& state)
{
    const auto known = m_sinks.constFind(state.sink.index);
    if (known != m_sinks.constEnd() && known->sink == state.sink)
        return;
    m_sinks.insert(state.sink.index, state);
    publishSinks();
}

// remove returns how many entries it removed, so an unknown index publishes nothing.
void PulseAudioSystem::sinkRemoved(quint32 index)
{
    if (m_sinks.remove(index))
        publishSinks();
}

void PulseAudioSystem::defaultSinkRead(const QString& name)
{
    if (name == m_defaultSink)
        return;
    m_defaultSink = name;
    emit defaultSinkChanged(name);
}

// m_sinks is a QMap, so the list goes out in ascending index order.
void PulseAudioSystem::publishSinks()
{
    QList<AudioSink> sinks;
    for (const SinkState& state : std::as_const(m_sinks))
        sinks.append(state.sink);
    emit sinksChanged(sinks);
}

// A request for an unknown sink, or one made while there is no context, is ignored. The new level
// is scaled from the last channel volumes that were read.
void PulseAudioSystem::setVolume(quint32 sink, double level)
{
    const auto state = m_sinks.constFind(sink);
    if (!m_context || state == m_sinks.constEnd())
        return;
    const pa_cvolume channels = PulseVolume::scaledTo(state->channels, level);
    // The index is queued and the request is sent under the same lock, so onVolumeSet, which runs
    // on the loop's thread, always finds the entry for its answer.
    m_loop->locked([&] {
        m_volumeRequests.append(sink);
        dropOperation(
            pulse().context_set_sink_volume_by_index(m_context, sink, &channels, &PulseAudioSystem::onVolumeSet, this));
    });
}

// Answers are matched with requests by taking the first entry of the queue. An empty queue means
// closeContext cleared it, and the answer is ignored.
void PulseAudioSystem::onVolumeSet(pa_context* context, int success, void* self)
{
    PulseAudioSystem* s = owner(self);
    if (s->m_volumeRequests.isEmpty())
        return;
    const quint32 sink = s->m_volumeRequests.takeFirst();
    if (success)
        return;
    // What the sink really holds replaces the level that was hoped for.
    dropOperation(pulse().context_get_sink_info_by_index(context, sink, &PulseAudioSystem::onSinkRead, self));
    s->toMainThread([s, sink] { emit s->volumeRequestFailed(sink); });
}

// Nothing reports back from this request, and the sink is not checked against m_sinks.
void PulseAudioSystem::setMuted(quint32 sink, bool muted)
{
    if (!m_context)
        return;
    m_loop->locked(
        [&] { dropOperation(pulse().context_set_sink_mute_by_index(m_context, sink, muted, nullptr, nullptr)); });
}

// The server takes the default sink by name, so the name comes from the known sink. m_movingTo is
// written under the lock that the callbacks read it under.
void PulseAudioSystem::setDefaultSink(quint32 sink)
{
    const auto state = m_sinks.constFind(sink);
    if (!m_context || state == m_sinks.constEnd())
        return;
    const QByteArray name = state->sink.name.toUtf8();
    m_loop->locked([&] {
        m_movingTo = sink;
        dropOperation(
            pulse().context_set_default_sink(m_context, name.constData(), &PulseAudioSystem::onDefaultSinkSet, this));
    });
}

// On failure, libpulse's error code is passed on to the main thread together with the signal.
void PulseAudioSystem::onDefaultSinkSet(pa_context* context, int success, void* self)
{
    PulseAudioSystem* s = owner(self);
    if (!success) {
        const int error = pulse().context_errno(context);
        s->toMainThread([s, error] { emit s->defaultSinkRequestFailed(error); });
        return;
    }
    // As desktop mixers do: what plays now goes where the user just said sound should go.
    dropOperation(pulse().context_get_sink_input_info_list(context, &PulseAudioSystem::onSinkInputListed, self));
}

// Each stream that is not already on the chosen sink is moved to it. The closing call, with info
// null, does nothing.
void PulseAudioSystem::onSinkInputListed(pa_context* context, const pa_sink_input_info* info, int, void* self)
{
    const quint32 target = owner(self)->m_movingTo;
    if (info && info->sink != target)
        dropOperation(pulse().context_move_sink_input_by_index(context, info->index, target, nullptr, nullptr));
}
