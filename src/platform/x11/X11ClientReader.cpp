/*
 * Reads client windows' records from X in two phases. In the first, ask sends each window's
 * attributes, geometry, root position, an optional X-Resource pid query and every property in
 * recordProperties, and ends with one marker request. In the second, collect waits for the marker
 * and turns each window's answers into a ClientWindow keyed by window id. Pending owns one
 * window's outstanding cookies and discards them if dropped unread, and Batch holds the Pendings
 * and discards its marker the same way. ensureAtoms interns the property and type atoms lazily,
 * and both phases and the property filters call it before use.
 */
#include "X11ClientReader.h"

#include "XcbPropertyBatch.h"

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include <array>
#include <memory>
#include <utility>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// A missing or empty type list means Normal, and a list of only unknown types means Other.
// Tooltips fold into Notification and all three menu types into Menu.
WindowKind kindOf(const XcbConnection& x, const std::optional<QList<quint32>>& types)
{
    if (!types || types->isEmpty())
        return WindowKind::Normal;
    const std::pair<const char*, WindowKind> known[] = {
        { "_NET_WM_WINDOW_TYPE_NORMAL", WindowKind::Normal },
        { "_NET_WM_WINDOW_TYPE_DIALOG", WindowKind::Dialog },
        { "_NET_WM_WINDOW_TYPE_UTILITY", WindowKind::Utility },
        { "_NET_WM_WINDOW_TYPE_DOCK", WindowKind::Dock },
        { "_NET_WM_WINDOW_TYPE_DESKTOP", WindowKind::Desktop },
        { "_NET_WM_WINDOW_TYPE_MENU", WindowKind::Menu },
        { "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", WindowKind::Menu },
        { "_NET_WM_WINDOW_TYPE_POPUP_MENU", WindowKind::Menu },
        { "_NET_WM_WINDOW_TYPE_TOOLBAR", WindowKind::Toolbar },
        { "_NET_WM_WINDOW_TYPE_SPLASH", WindowKind::Splash },
        { "_NET_WM_WINDOW_TYPE_NOTIFICATION", WindowKind::Notification },
        { "_NET_WM_WINDOW_TYPE_TOOLTIP", WindowKind::Notification },
    };
    // The first type the window lists that we know decides, as EWMH asks.
    for (quint32 type : *types)
        for (const auto& [name, kind] : known)
            if (type == x.atom(name))
                return kind;
    return WindowKind::Other;
}

// What a window record is read from. The reader asks for exactly these, and the event filter re-reads
// a window only when one of them changes: user time, opaque region and the like cost nothing.
enum RecordProperty {
    NetWmName,
    WmName,
    WmClass,
    GtkApplicationId,
    KdeDesktopFile,
    BamfDesktopFile,
    StartupId,
    NetWmPid,
    WindowType,
    TransientFor,
    Hints,
    Opacity,
    State,
    Desktop,
    FrameExtents,
    // Not a property: it sizes recordProperties and Pending::tickets.
    recordPropertyCount
};

// How one property is requested; maxWords is the length cap handed to the batch's ask for it.
struct PropertyRead {
    RecordProperty property;
    const char* name;
    const char* type; // nullptr: any type
    quint32 maxWords;
};

// Entries with a null type are requested with XCB_ATOM_ANY (see ensureAtoms). WM_HINTS allows 9
// words, so the window group in the ninth can be read.
constexpr std::array<PropertyRead, recordPropertyCount> recordProperties { {
    { NetWmName, "_NET_WM_NAME", "UTF8_STRING", 1024 },
    { WmName, "WM_NAME", nullptr, 1024 },
    { WmClass, "WM_CLASS", "STRING", 256 },
    { GtkApplicationId, "_GTK_APPLICATION_ID", "UTF8_STRING", 256 },
    { KdeDesktopFile, "_KDE_NET_WM_DESKTOP_FILE", nullptr, 256 },
    { BamfDesktopFile, "_BAMF_DESKTOP_FILE", nullptr, 256 },
    { StartupId, "_NET_STARTUP_ID", "UTF8_STRING", 64 },
    { NetWmPid, "_NET_WM_PID", "CARDINAL", 1 },
    { WindowType, "_NET_WM_WINDOW_TYPE", "ATOM", 32 },
    { TransientFor, "WM_TRANSIENT_FOR", "WINDOW", 1 },
    { Hints, "WM_HINTS", "WM_HINTS", 9 },
    { Opacity, "_NET_WM_WINDOW_OPACITY", "CARDINAL", 1 },
    { State, "_NET_WM_STATE", "ATOM", 64 },
    { Desktop, "_NET_WM_DESKTOP", "CARDINAL", 1 },
    { FrameExtents, "_NET_FRAME_EXTENTS", "CARDINAL", 4 },
} };

// Runs at compile time, so indexing by RecordProperty, as ask and collect do, always reaches the
// matching entry.
constexpr bool inPropertyOrder()
{
    for (size_t i = 0; i < recordProperties.size(); ++i)
        if (recordProperties[i].property != RecordProperty(i))
            return false;
    return true;
}
static_assert(inPropertyOrder(), "recordProperties is indexed by RecordProperty");

} // namespace

// The requests of one window, sent and not yet answered.
struct X11ClientReader::Pending {
    Pending(const XcbConnection& x, xcb_window_t window)
        : window(window)
        , batch(x, window)
        , connection(x.connection())
    {
    }

    // A batch dropped unread leaves no answers queued on the connection.
    ~Pending()
    {
        if (collected)
            return;
        // Replies that are never read would stay queued in libxcb; discarding their sequences
        // drops them as they arrive.
        for (unsigned int sequence : { attributes.sequence, geometry.sequence, origin.sequence })
            xcb_discard_reply(connection, sequence);
        // The pid query exists only when the server reports X-Resource 1.2 or later.
        if (pid)
            xcb_discard_reply(connection, pid->sequence);
    }

    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes {};
    xcb_get_geometry_cookie_t geometry {};
    xcb_translate_coordinates_cookie_t origin {};
    std::optional<xcb_res_query_client_ids_cookie_t> pid;
    XcbPropertyBatch batch;
    // The handle batch.ask returned for each property, indexed by RecordProperty.
    std::array<int, recordPropertyCount> tickets {};
    xcb_connection_t* connection;
    // Set by collect before any reply is read, so the destructor discards nothing collect
    // consumes.
    bool collected = false;
};

X11ClientReader::X11ClientReader(XcbConnection connection)
    : m_x(connection)
{
}

X11ClientReader::~X11ClientReader() = default;

// Tells a caller whether a property change warrants re-reading the window; the first call does the
// interning.
bool X11ClientReader::isRecordProperty(xcb_atom_t property) const
{
    ensureAtoms();
    return m_recordAtoms.contains(property);
}

bool X11ClientReader::isIconProperty(xcb_atom_t property) const
{
    ensureAtoms();
    return property == m_iconAtom;
}

// Interned on first use, not at start-up: that costs a round trip per name.
void X11ClientReader::ensureAtoms() const
{
    // An empty set means "not yet interned". There are fifteen property names, so the set is
    // non-empty after the first run.
    if (!m_recordAtoms.isEmpty())
        return;
    // Appended in recordProperties order, so both lists are indexed by RecordProperty, as typeOf
    // and ask rely on.
    for (const PropertyRead& read : recordProperties) {
        m_propertyAtoms.append(m_x.atom(read.name));
        m_typeAtoms.append(read.type ? m_x.atom(read.type) : xcb_atom_t(XCB_ATOM_ANY));
    }
    m_recordAtoms = QSet<xcb_atom_t>(m_propertyAtoms.cbegin(), m_propertyAtoms.cend());
    m_iconAtom = m_x.atom("_NET_WM_ICON");
    // The X-Resource check rides along with interning, so it also happens only once.
    m_serverKnowsPids = serverKnowsPids();
}

// Client ids came with X-Resource 1.2.
bool X11ClientReader::serverKnowsPids() const
{
    xcb_connection_t* c = m_x.connection();
    // The first call for an extension may block on a query-extension round trip; the version query
    // then costs one more.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_res_id);
    if (!extension || !extension->present)
        return false;
    std::unique_ptr<xcb_res_query_version_reply_t, FreeDeleter> version(
        xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
    // Needs at least 1.2: 1.1 fails, while 1.2 and 2.0 pass.
    return version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
}

// Asks for the local-client pid of the client owning the window. Nothing is sent when the server
// lacks X-Resource 1.2, and collect then falls back to _NET_WM_PID.
std::optional<xcb_res_query_client_ids_cookie_t> X11ClientReader::askServerPid(xcb_window_t window) const
{
    if (!m_serverKnowsPids)
        return std::nullopt;
    const xcb_res_client_id_spec_t spec { window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
    return xcb_res_query_client_ids(m_x.connection(), 1, &spec);
}

// Nothing for a remote client, or a window gone meanwhile.
std::optional<qint32> X11ClientReader::serverPidOf(xcb_res_query_client_ids_cookie_t cookie) const
{
    // An error, such as one for a window that is gone, is freed here and leaves a null reply.
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_res_query_client_ids_reply_t, FreeDeleter> reply(
        xcb_res_query_client_ids_reply(m_x.connection(), cookie, &error));
    std::free(error);
    if (!reply)
        return std::nullopt;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        // Only values with the pid mask and at least one word count. Zero or negative pids are
        // skipped, so the first positive one wins.
        if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            || xcb_res_client_id_value_value_length(it.data) < 1)
            continue;
        const qint32 pid = static_cast<qint32>(*xcb_res_client_id_value_value(it.data));
        if (pid > 0)
            return pid;
    }
    return std::nullopt;
}

X11ClientReader::Batch::Batch() = default;

// A batch dropped before collect still has its marker outstanding, so its sequence is discarded
// here; each Pending discards its own answers.
X11ClientReader::Batch::~Batch()
{
    if (m_marker.sequence)
        xcb_discard_reply(m_connection, m_marker.sequence);
}

// The moved-from batch gets a zeroed marker, so its destructor discards nothing.
X11ClientReader::Batch::Batch(Batch&& other) noexcept
    : m_windows(std::move(other.m_windows))
    , m_connection(other.m_connection)
    , m_marker(std::exchange(other.m_marker, {}))
{
}

// Swapping hands this batch's old marker and windows to other, whose destructor then discards
// them.
X11ClientReader::Batch& X11ClientReader::Batch::operator=(Batch&& other) noexcept
{
    std::swap(m_windows, other.m_windows);
    std::swap(m_connection, other.m_connection);
    std::swap(m_marker, other.m_marker);
    return *this;
}

// Every request goes out before the first answer is read: one round trip for all the windows.
X11ClientReader::Batch X11ClientReader::ask(const QList<xcb_window_t>& windows) const
{
    ensureAtoms();
    Batch batch;
    batch.m_windows.reserve(windows.size());
    for (xcb_window_t window : windows)
        batch.m_windows.push_back(ask(window));
    batch.m_connection = m_x.connection();
    // The marker goes out after every window's requests, and X answers in order, so its reply
    // comes only after all of theirs; the flush puts everything on the wire.
    batch.m_marker = m_x.askMarker();
    m_x.flush();
    return batch;
}

X11ClientReader::Records X11ClientReader::collect(Batch& batch, quint32 currentDesktop) const
{
    // A batch that was already collected, moved from or default-built has sequence 0 and yields no
    // records.
    if (!batch.m_marker.sequence)
        return {};
    // Taking the marker makes a second collect return nothing and leaves the destructor nothing to
    // discard.
    m_x.awaitMarker(std::exchange(batch.m_marker, {}));
    Records records;
    // m_windows is emptied at once. Each Pending is destroyed after its own collect, with
    // collected already set.
    for (const auto& requests : std::exchange(batch.m_windows, {}))
        if (auto record = collect(*requests, currentDesktop))
            records.insert(requests->window, std::move(*record));
    return records;
}

// property must be a RecordProperty, and ensureAtoms must already have run.
xcb_atom_t X11ClientReader::typeOf(int property) const
{
    return m_typeAtoms[property];
}

// Queues four core or X-Resource requests plus one per record property, without waiting for any
// answer.
std::unique_ptr<X11ClientReader::Pending> X11ClientReader::ask(xcb_window_t window) const
{
    xcb_connection_t* c = m_x.connection();
    auto pending = std::make_unique<Pending>(m_x, window);
    pending->attributes = xcb_get_window_attributes(c, window);
    pending->geometry = xcb_get_geometry(c, window);
    pending->origin = xcb_translate_coordinates(c, window, m_x.root(), 0, 0);
    pending->pid = askServerPid(window);
    for (const PropertyRead& read : recordProperties)
        pending->tickets[read.property]
            = pending->batch.ask(m_propertyAtoms[read.property], typeOf(read.property), read.maxWords);
    return pending;
}

std::optional<X11ClientReader::Record> X11ClientReader::collect(Pending& pending, quint32 currentDesktop) const
{
    xcb_connection_t* c = m_x.connection();
    const xcb_window_t window = pending.window;
    XcbPropertyBatch& batch = pending.batch;
    const auto& tickets = pending.tickets;
    const auto bytes = [&](RecordProperty p) { return batch.bytes(tickets[p]).value_or(QByteArray()); };
    const auto cardinals = [&](RecordProperty p) { return batch.cardinals(tickets[p], typeOf(p)); };
    // Marked before any reply is read, so the destructor leaves alone what this reads, even on an
    // early return.
    pending.collected = true;

    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> attributes(
        xcb_get_window_attributes_reply(c, pending.attributes, nullptr));
    std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> geometry(
        xcb_get_geometry_reply(c, pending.geometry, nullptr));
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> origin(
        xcb_translate_coordinates_reply(c, pending.origin, nullptr));
    // The pid reply is consumed before the attributes check, so it is read even for a window that
    // has gone.
    const std::optional<qint32> serverPid = pending.pid ? serverPidOf(*pending.pid) : std::nullopt;
    if (!attributes)
        return std::nullopt;

    ClientWindow client;
    client.id = WindowId { window };
    client.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    client.title = QString::fromUtf8(bytes(NetWmName));
    // WM_NAME is the fallback when _NET_WM_NAME is empty or missing.
    if (client.title.isEmpty())
        client.title = batch.text(tickets[WmName]).value_or(QString());
    // WM_CLASS holds two NUL-terminated strings, instance then class: "xterm\0XTerm\0" splits into
    // xterm and XTerm, and a missing part reads as empty.
    const QList<QByteArray> classParts = bytes(WmClass).split('\0');
    client.wmInstance = QString::fromLocal8Bit(classParts.value(0));
    client.wmClass = QString::fromLocal8Bit(classParts.value(1));
    client.gtkApplicationId = QString::fromUtf8(bytes(GtkApplicationId));
    client.kdeDesktopFile = QString::fromUtf8(bytes(KdeDesktopFile));
    client.bamfDesktopFile = QString::fromUtf8(bytes(BamfDesktopFile));
    client.startupId = QString::fromUtf8(bytes(StartupId));
    // _NET_WM_PID is the client's own claim: a sandboxed one names its namespace's pid, a remote
    // one another machine's. The server knows the local client's real pid.
    const auto pidValue = cardinals(NetWmPid);
    // The server's pid wins. Otherwise the first _NET_WM_PID word is used, or 0 when neither is
    // known.
    client.pid = serverPid.value_or(pidValue && !pidValue->isEmpty() ? static_cast<qint32>(pidValue->first()) : 0);
    client.kind = kindOf(m_x, cardinals(WindowType));
    const auto transientValue = cardinals(TransientFor);
    // Without WM_TRANSIENT_FOR the id is 0.
    client.transientFor = WindowId { transientValue && !transientValue->isEmpty() ? transientValue->first() : 0 };
    // Old clients write the 8 words of ICCCM 1.0, without the window group.
    if (const auto hintValues = cardinals(Hints); hintValues && !hintValues->isEmpty()) {
        const quint32 flags = hintValues->first();
        // applyState may also raise urgent from _NET_WM_STATE_DEMANDS_ATTENTION, so it has to run
        // after this.
        client.urgent = flags & XCB_ICCCM_WM_HINT_X_URGENCY;
        if ((flags & XCB_ICCCM_WM_HINT_WINDOW_GROUP) && hintValues->size() >= 9)
            client.groupLeader = WindowId { hintValues->at(8) };
    }
    const auto opacityValue = cardinals(Opacity);
    if (opacityValue && !opacityValue->isEmpty())
        client.opacity = opacityValue->first() / double(0xFFFFFFFFu);
    // Without _NET_WM_STATE the list is empty, so every state flag clears.
    const quint32 desktop
        = applyState(client, cardinals(State).value_or(QList<quint32>()), cardinals(Desktop), currentDesktop);
    // Without geometry or a root position, frame keeps its default.
    if (geometry && origin)
        client.frame = frameOf(*geometry, *origin, cardinals(FrameExtents));
    return Record { client, desktop };
}

quint32 X11ClientReader::applyState(ClientWindow& client, const QList<quint32>& states,
    const std::optional<QList<quint32>>& desktop, quint32 currentDesktop) const
{
    client.minimized = states.contains(m_x.atom("_NET_WM_STATE_HIDDEN"));
    client.skipTaskbar = states.contains(m_x.atom("_NET_WM_STATE_SKIP_TASKBAR"));
    client.fullscreen = states.contains(m_x.atom("_NET_WM_STATE_FULLSCREEN"));
    // Both the vertical and the horizontal state are needed; one alone does not count as
    // maximized.
    client.maximized = states.contains(m_x.atom("_NET_WM_STATE_MAXIMIZED_VERT"))
        && states.contains(m_x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    client.urgent = client.urgent || states.contains(m_x.atom("_NET_WM_STATE_DEMANDS_ATTENTION"));
    // A missing _NET_WM_DESKTOP is treated as allDesktops, so the window counts as being on the
    // current desktop.
    const quint32 number = desktop && !desktop->isEmpty() ? desktop->first() : allDesktops;
    client.onCurrentDesktop = number == allDesktops || number == currentDesktop;
    return number;
}

// The outer frame: the client's place on the root window widened by the frame the manager drew.
QRect X11ClientReader::frameOf(const xcb_get_geometry_reply_t& geometry,
    const xcb_translate_coordinates_reply_t& origin, const std::optional<QList<quint32>>& extents)
{
    // Extents are used only when all four are present, in the order left, right, top, bottom. An
    // 800×600 client at (100, 80) with extents 4, 4, 30, 4 gives the frame (96, 50, 808, 634).
    const bool framed = extents && extents->size() == 4;
    const int left = framed ? int(extents->at(0)) : 0;
    const int right = framed ? int(extents->at(1)) : 0;
    const int top = framed ? int(extents->at(2)) : 0;
    const int bottom = framed ? int(extents->at(3)) : 0;
    return QRect(
        origin.dst_x - left, origin.dst_y - top, geometry.width + left + right, geometry.height + top + bottom);
}
