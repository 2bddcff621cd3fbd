/*
 * Sends X events to handlers subscribed by event type. Events arrive from Qt's native event filter
 * and, when a private connection is supplied, from that connection's own event delivery. Keys are
 * the event number with the send bit stripped, or for generic events a key made from the extension
 * opcode and event type. Each subscription lives only as long as its context object. With a
 * private connection, root property changes are watched there and Qt's connection stops selecting
 * them; only the two root properties Qt follows are relayed back to it through an input-only
 * window.
 */
#include "X11EventHub.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

// Core and extension events have numbers below 128; generic events are keyed above them.
constexpr quint32 genericBit = 1u << 24;

} // namespace

// A private connection that failed to connect is dropped, and watching then happens on the shared
// connection.
X11EventHub::X11EventHub(XcbConnection connection, std::unique_ptr<XcbPrivateConnection> own)
    : m_x(connection)
    , m_own(own && own->x() ? std::move(own) : nullptr)
    , m_watched(m_own ? *m_own->x() : connection)
{
    if (auto* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
        m_installed = true;
    }
    if (m_own) {
        m_own->deliverEvents([this](const xcb_generic_event_t* event) { onWatchedEvent(event); });
        watchRootForQt();
    }
    // Root property changes are selected on whichever connection does the watching.
    m_watched.addEventMask(m_watched.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_watched.flush();
}

X11EventHub::~X11EventHub()
{
    if (auto* app = QCoreApplication::instance(); app && m_installed)
        app->removeNativeEventFilter(this);
    if (m_relay != XCB_WINDOW_NONE) {
        xcb_destroy_window(m_x.connection(), m_relay);
        m_x.flush();
    }
}

// Qt follows the work area (for its screens' available geometry) and the window manager's
// supported hints through the root's property changes; every other change there it reads and
// drops, two or three for each window a client maps.
void X11EventHub::watchRootForQt()
{
    m_qtRootProperties = { m_x.atom("_NET_WORKAREA"), m_x.atom("_NET_SUPPORTED") };
    xcb_connection_t* c = m_x.connection();
    // Created on Qt's connection, so events sent to it reach Qt. It is 1×1 at (-1, -1) and
    // input-only, so it is never seen.
    m_relay = xcb_generate_id(c);
    xcb_create_window(
        c, 0, m_relay, m_x.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Qt's connection stops selecting root property changes, which now arrive on the private
    // connection.
    m_x.removeEventMask(m_x.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_x.flush();
}

void X11EventHub::takeWatchedEvents()
{
    if (m_own)
        m_own->takeEvents();
}

void X11EventHub::setWatchedPatience(std::chrono::milliseconds patience)
{
    if (m_own)
        m_own->setPatience(patience);
}

bool X11EventHub::isRootPropertyChange(const xcb_generic_event_t* event) const
{
    // Masking with 0x7f drops the bit that marks SendEvent copies, so relayed events match as
    // well.
    return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
        && reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == m_x.root();
}

void X11EventHub::onWatchedEvent(const xcb_generic_event_t* event)
{
    if (isRootPropertyChange(event)) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (std::ranges::find(m_qtRootProperties, notify->atom) != m_qtRootProperties.end()) {
            // Sent to a window with no event mask, an event goes to the client that made it.
            char relayed[32] = {};
            // The notify struct is copied into the 32 bytes xcb_send_event takes, and the rest is
            // left zero.
            std::memcpy(relayed, notify, sizeof(*notify));
            xcb_send_event(m_x.connection(), 0, m_relay, 0, relayed);
            m_x.flush();
        }
    }
    // Every watched event is dispatched, whether it was relayed or not.
    dispatch(event);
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
    // An extension's event number is its first_event plus the given offset.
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
    // Opcode 131 with event type 3, for example, gives 0x1830003, which cannot collide with a core
    // key.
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
    // Subscribers whose context was destroyed are pruned before any handler is called.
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
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Relayed for Qt; the handlers had it as it came.
    if (m_own && isRootPropertyChange(event))
        return false;
    return dispatch(event);
}
