#include "XcbPrivateConnection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <cstdlib>

XcbPrivateConnection::XcbPrivateConnection(const QByteArray& display)
    : m_connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr))
    , m_x(XcbConnection::fromConnection(m_connection.get()))
{
}

XcbPrivateConnection::~XcbPrivateConnection() = default;

void XcbPrivateConnection::deliverEvents(EventHandler handler)
{
    if (!m_x)
        return;
    m_handler = std::move(handler);
    m_readable = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read);
    QObject::connect(m_readable.get(), &QSocketNotifier::activated, m_readable.get(), [this] { takeEvents(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_readable.get(), [this] { takeQueuedEvents(); });
}

void XcbPrivateConnection::takeEvents()
{
    if (!m_handler)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection.get())) {
        m_handler(event);
        std::free(event);
    }
    // A server that went away keeps the socket readable for ever.
    if (xcb_connection_has_error(m_connection.get()) && m_readable)
        m_readable->setEnabled(false);
}

void XcbPrivateConnection::takeQueuedEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_connection.get())) {
        m_handler(event);
        std::free(event);
    }
}
