#include "X11EventHub.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Core and extension events have numbers below 128; generic events are keyed above them.
constexpr quint32 genericBit = 1u << 24;

} // namespace

X11EventHub::X11EventHub(XcbConnection connection)
    : m_x(connection)
{
    if (auto* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
        m_installed = true;
    }
}

X11EventHub::~X11EventHub()
{
    if (auto* app = QCoreApplication::instance(); app && m_installed)
        app->removeNativeEventFilter(this);
}

void X11EventHub::onEvent(quint8 responseType, QObject* context, Handler handler)
{
    subscribe(responseType & 0x7f, context, std::move(handler));
}

bool X11EventHub::onExtensionEvent(xcb_extension_t* extension, quint8 eventNumber, QObject* context, Handler handler)
{
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(m_x.connection(), extension);
    if (!data || !data->present)
        return false;
    subscribe(quint8(data->first_event + eventNumber) & 0x7f, context, std::move(handler));
    return true;
}

bool X11EventHub::onGenericEvent(xcb_extension_t* extension, quint16 eventType, QObject* context, Handler handler)
{
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(m_x.connection(), extension);
    if (!data || !data->present)
        return false;
    subscribe(genericKey(data->major_opcode, eventType), context, std::move(handler));
    return true;
}

void X11EventHub::subscribe(quint32 key, QObject* context, Handler handler)
{
    m_subscribers[key].append({ context, std::move(handler) });
}

quint32 X11EventHub::genericKey(quint8 opcode, quint16 eventType)
{
    return genericBit | (quint32(opcode) << 16) | eventType;
}

bool X11EventHub::dispatch(const xcb_generic_event_t* event)
{
    const quint8 type = event->response_type & 0x7f;
    quint32 key = type;
    if (type == XCB_GE_GENERIC) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        key = genericKey(generic->extension, generic->event_type);
    }
    const auto found = m_subscribers.find(key);
    if (found == m_subscribers.end())
        return false;
    QList<Subscriber>& subscribers = found.value();
    subscribers.removeIf([](const Subscriber& s) { return s.context.isNull(); });
    bool kept = false;
    // A copy: a handler may subscribe or end its context while this runs.
    const QList<Subscriber> now = subscribers;
    for (const Subscriber& subscriber : now)
        if (subscriber.context)
            kept = subscriber.handler(event) || kept;
    return kept;
}

bool X11EventHub::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    return dispatch(static_cast<const xcb_generic_event_t*>(message));
}
