#pragma once

#include "XcbConnection.h"

#include <QByteArray>

#include <memory>
#include <optional>

// A connection to the X server of Pellux's own, beside Qt's, which no thread of Qt's watches.
class XcbPrivateConnection {
public:
    // Connects to `display` (empty for $DISPLAY).
    explicit XcbPrivateConnection(const QByteArray& display);

    // Nothing when the connection failed.
    const std::optional<XcbConnection>& x() const { return m_x; }

private:
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    std::optional<XcbConnection> m_x;
};
