#pragma once

#include "XcbConnection.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

// A connection to the X server of Pellux's own, beside Qt's, which no thread of Qt's watches.
class XcbPrivateConnection {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t*)>;

    // Connects to `display` (empty for $DISPLAY).
    explicit XcbPrivateConnection(const QByteArray& display);
    ~XcbPrivateConnection();
    XcbPrivateConnection(const XcbPrivateConnection&) = delete;
    XcbPrivateConnection& operator=(const XcbPrivateConnection&) = delete;

    // Nothing when the connection failed.
    const std::optional<XcbConnection>& x() const { return m_x; }

    // From now on, the events that arrive go to `handler` on this thread: when the socket has some,
    // and before the event loop sleeps, since waiting for a reply reads the events before it.
    void deliverEvents(EventHandler handler);
    // Hands over every event that has arrived.
    void takeEvents();
    // With some patience, events are taken at most that often rather than as each comes: for a
    // flood, when waking for each would cost more than the events themselves. Zero ends it.
    void setPatience(std::chrono::milliseconds patience);

private:
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    void takeQueuedEvents();
    void deliver(xcb_generic_event_t* event);
    void takePatiently();
    void endPatience();

    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    std::optional<XcbConnection> m_x;
    EventHandler m_handler;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QTimer> m_patience;
    // Since the patience last began or went on.
    int m_delivered = 0;
};
