/*
 * Wraps an xcb connection and its first screen with an atom cache, single-property reads built on
 * XcbPropertyBatch, and small helpers for properties, client messages, event masks and the window
 * tree. The factory functions reject a missing or failed connection, so every instance holds a
 * connection, a screen and its root. Reads wait for their replies, while writes are only queued
 * unless the helper flushes, as sendRootMessage does, or the caller calls flush. askMarker and
 * awaitMarker pair up to wait once for a whole run of earlier requests.
 */
#include "XcbConnection.h"

#include "XcbPropertyBatch.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

std::optional<XcbConnection> XcbConnection::fromApplication()
{
    // qApp is null before an application object exists, and the native interface is null off the
    // xcb platform; either gives nothing.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? fromConnection(x11->connection()) : std::nullopt;
}

std::optional<XcbConnection> XcbConnection::fromConnection(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    // Only the first screen of the setup is used.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    return XcbConnection(connection, screen);
}

XcbConnection::XcbConnection(xcb_connection_t* connection, xcb_screen_t* screen)
    : m_connection(connection)
    , m_screen(screen)
    , m_root(screen->root)
{
}

// Asked for on every event and for every window read: the lookup copies nothing.
xcb_atom_t XcbConnection::atom(const char* name) const
{
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    // A hit costs no round trip; a miss interns the name with only_if_exists 0, so the server
    // creates the atom when it is new.
    if (const auto it = m_atoms.constFind(key); it != m_atoms.cend())
        return it.value();
    const auto cookie = xcb_intern_atom(m_connection, 0, key.size(), key.constData());
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // NONE is not cached, so a failed intern is asked again on the next call.
    if (atom != XCB_ATOM_NONE)
        m_atoms.insert(QByteArray(name), atom);
    return atom;
}

std::optional<QList<quint32>> XcbConnection::cardinals(
    xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxItems) const
{
    XcbPropertyBatch batch(*this, window);
    return batch.cardinals(batch.ask(property, type, maxItems), type);
}

std::optional<QByteArray> XcbConnection::bytes(
    xcb_window_t window, xcb_atom_t property, xcb_atom_t type, quint32 maxBytes) const
{
    XcbPropertyBatch batch(*this, window);
    // The limit is in bytes but the request counts 32-bit words, rounded up: 5 bytes ask for 2
    // words, 65536 for 16384.
    return batch.bytes(batch.ask(property, type, (maxBytes + 3) / 4));
}

// Messages for the window manager go to the root window, which it watches with redirection.
void XcbConnection::sendRootMessage(xcb_window_t window, xcb_atom_t type, const std::array<quint32, 5>& data) const
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&event));
    // Flushed here so the message leaves at once instead of whenever the connection next flushes.
    xcb_flush(m_connection);
}

void XcbConnection::setCardinals(
    xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QList<quint32>& values) const
{
    // Replaces the whole property with values.size() 32-bit items; nothing is flushed here.
    xcb_change_property(
        m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 32, values.size(), values.constData());
}

void XcbConnection::deleteProperty(xcb_window_t window, xcb_atom_t property) const
{
    xcb_delete_property(m_connection, window, property);
}

QList<xcb_window_t> XcbConnection::rootChildren() const
{
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    // A failed query gives an empty list.
    if (!reply)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
}

void XcbConnection::addEventMask(xcb_window_t window, quint32 mask) const
{
    changeEventMask(window, mask, 0);
}

void XcbConnection::removeEventMask(xcb_window_t window, quint32 mask) const
{
    changeEventMask(window, 0, mask);
}

void XcbConnection::changeEventMask(xcb_window_t window, quint32 added, quint32 removed) const
{
    // Costs a round trip; your_event_mask is what this connection alone has selected, so other
    // clients' selections are left as they are.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!attributes)
        return;
    // Example: selected 0x1, added 0x4, removed 0x1 gives 0x4; a bit both added and removed ends
    // up cleared.
    const quint32 changed = (attributes->your_event_mask | added) & ~removed;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &changed);
}

void XcbConnection::selectClientEvents(xcb_window_t window, quint32 mask) const
{
    // Windows made here may carry masks Qt already selected, so those are merged; on any other
    // window the mask is set outright, with no round trip.
    if (createdHere(window))
        addEventMask(window, mask);
    else
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
}

bool XcbConnection::createdHere(xcb_window_t window) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // Ids this connection allocates equal its resource_id_base once the bits of resource_id_mask
    // are cleared.
    return setup && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

void XcbConnection::flush() const
{
    xcb_flush(m_connection);
}

// Answers come in order, so the answer to a request sent last comes after all the others.
xcb_get_input_focus_cookie_t XcbConnection::askMarker() const
{
    return xcb_get_input_focus(m_connection);
}

void XcbConnection::awaitMarker(xcb_get_input_focus_cookie_t marker) const
{
    // The reply is freed as soon as it arrives; only the wait matters.
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(m_connection, marker, nullptr));
}
