/*
 * Keeps a second xcb connection open and turns its events into handler calls on the thread that
 * owns it. deliverEvents wires a socket notifier for new data, a hook before the event loop sleeps
 * for events already read into xcb's queue, and a single-shot timer; setPatience swaps the
 * notifier for that timer, so events are taken in batches for as long as they keep coming. Each
 * event is freed after its handler returns.
 */
#include "XcbPrivateConnection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <utility>

XcbPrivateConnection::XcbPrivateConnection(const QByteArray& display)
    : m_connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr))
    , m_x(XcbConnection::fromConnection(m_connection.get()))
{
}

XcbPrivateConnection::~XcbPrivateConnection() = default;

void XcbPrivateConnection::deliverEvents(EventHandler handler)
{
    // Without a connection nothing is wired, and setPatience then does nothing either.
    if (!m_x)
        return;
    m_handler = std::move(handler);
    m_readable = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read);
    // Each connection uses an owned object as its context, so it ends when that object is
    // destroyed.
    QObject::connect(m_readable.get(), &QSocketNotifier::activated, m_readable.get(), [this] { takeEvents(); });
    m_patience = std::make_unique<QTimer>();
    m_patience->setSingleShot(true);
    QObject::connect(m_patience.get(), &QTimer::timeout, m_patience.get(), [this] { takePatiently(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_readable.get(), [this] { takeQueuedEvents(); });
}

void XcbPrivateConnection::takeEvents()
{
    if (!m_handler)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection.get()))
        deliver(event);
    // A server that went away keeps the socket readable for ever.
    if (xcb_connection_has_error(m_connection.get()))
        m_readable->setEnabled(false);
}

void XcbPrivateConnection::takeQueuedEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection.get()))
        deliver(event);
}

void XcbPrivateConnection::deliver(xcb_generic_event_t* event)
{
    // Counted for takePatiently, whether the event came from the socket or the queue.
    ++m_delivered;
    m_handler(event);
    std::free(event);
}

// A spell with nothing to take ends the patience: a quiet desktop never wakes Pellux.
void XcbPrivateConnection::setPatience(std::chrono::milliseconds patience)
{
    if (!m_patience)
        return;
    if (patience.count() <= 0) {
        endPatience();
        return;
    }
    m_patience->setInterval(patience);
    if (!m_patience->isActive()) {
        // The count resets only when a spell of patience starts; a new interval during a spell
        // keeps it.
        m_delivered = 0;
        m_patience->start();
    }
    // From here on events are taken only when the timer fires.
    m_readable->setEnabled(false);
}

void XcbPrivateConnection::takePatiently()
{
    takeEvents();
    // Example: with 100 ms of patience, any event taken in a tick restarts the timer; a tick that
    // takes none hands waking back to the notifier.
    if (std::exchange(m_delivered, 0) > 0)
        m_patience->start();
    else
        endPatience();
}

void XcbPrivateConnection::endPatience()
{
    m_patience->stop();
    // A connection in error keeps the notifier off, as takeEvents leaves it.
    m_readable->setEnabled(!xcb_connection_has_error(m_connection.get()));
}
