#include "XcbPrivateConnection.h"

XcbPrivateConnection::XcbPrivateConnection(const QByteArray& display)
    : m_connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr))
    , m_x(XcbConnection::fromConnection(m_connection.get()))
{
}
