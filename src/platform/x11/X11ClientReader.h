#pragma once

#include "XcbConnection.h"
#include "core/models/ClientWindow.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <xcb/res.h>

#include <memory>
#include <optional>
#include <vector>

// Client windows' records, read from the properties EWMH and ICCCM give them and, for their pids,
// from the X server itself (X-Resource); any number of windows in a single round trip. A change of
// any other property (user time, opaque region) changes nothing here.
class X11ClientReader {
    struct Pending;

public:
    static constexpr quint32 allDesktops = 0xFFFFFFFFu;

    struct Record {
        ClientWindow window;
        quint32 desktop = allDesktops;
    };
    using Records = QHash<xcb_window_t, Record>;

    // Requests sent and not yet answered.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(Batch&&) noexcept;
        Batch& operator=(Batch&&) noexcept;

    private:
        friend class X11ClientReader;
        std::vector<std::unique_ptr<Pending>> m_windows;
        xcb_connection_t* m_connection = nullptr;
        // Sequence 0 once taken.
        xcb_get_input_focus_cookie_t m_marker {};
    };

    explicit X11ClientReader(XcbConnection connection);
    ~X11ClientReader();

    // Sends the requests; their answers wait, on the server or in the socket, until collected.
    Batch ask(const QList<xcb_window_t>& windows) const;
    // Windows gone meanwhile are left out.
    Records collect(Batch& batch, quint32 currentDesktop) const;
    xcb_connection_t* connection() const { return m_x.connection(); }
    bool isRecordProperty(xcb_atom_t property) const;
    // The window's own icon, read apart by who shows it.
    bool isIconProperty(xcb_atom_t property) const;

private:
    std::unique_ptr<Pending> ask(xcb_window_t window) const;
    std::optional<Record> collect(Pending& pending, quint32 currentDesktop) const;
    xcb_atom_t typeOf(int property) const;
    void ensureAtoms() const;
    bool serverKnowsPids() const;
    std::optional<xcb_res_query_client_ids_cookie_t> askServerPid(xcb_window_t window) const;
    std::optional<qint32> serverPidOf(xcb_res_query_client_ids_cookie_t cookie) const;
    // The window's desktop number.
    quint32 applyState(ClientWindow& client, const QList<quint32>& states, const std::optional<QList<quint32>>& desktop,
        quint32 currentDesktop) const;
    static QRect frameOf(const xcb_get_geometry_reply_t& geometry, const xcb_translate_coordinates_reply_t& origin,
        const std::optional<QList<quint32>>& extents);

    XcbConnection m_x;
    // Interned once: a window's read asks for each.
    mutable QList<xcb_atom_t> m_propertyAtoms;
    mutable QList<xcb_atom_t> m_typeAtoms;
    mutable QSet<xcb_atom_t> m_recordAtoms;
    mutable xcb_atom_t m_iconAtom = XCB_ATOM_NONE;
    mutable bool m_serverKnowsPids = false;
};
