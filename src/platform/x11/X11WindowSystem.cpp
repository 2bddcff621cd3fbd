#include "X11WindowSystem.h"

#include "NetWmIcon.h"
#include "X11EventHub.h"
#include "XcbPropertyBatch.h"

#include <algorithm>
#include <utility>

namespace {

constexpr quint32 allDesktops = X11ClientReader::allDesktops;
constexpr quint32 sourcePager = 2;
constexpr quint32 iconicState = 3;
constexpr quint32 stateToggle = 2;
constexpr qint64 coalescingMs = 16;
// More windows than this coming or going within a second is a flood (a session restored, a runaway
// program): the bar then follows in steps of half a second instead of window by window, until
// they have come at half that rate for a while. A window manager slows down as windows pile up,
// and a flood that falters for a second is still one.
constexpr int floodWindowsPerSecond = 20;
constexpr int floodEndWindowsPerSecond = 10;
constexpr std::chrono::seconds floodCalm(2);
constexpr qint64 floodCoalescingMs = 500;
// In a flood the answers to a read are left to arrive before they are taken: waiting for them wakes
// the UI thread for every piece the server sends.
constexpr int floodCollectingMs = 20;
constexpr quint32 clientEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

template <typename Event> xcb_window_t windowOf(const xcb_generic_event_t* event)
{
    return reinterpret_cast<const Event*>(event)->window;
}

} // namespace

X11WindowSystem::X11WindowSystem(XcbConnection connection, std::shared_ptr<X11EventHub> events, QObject* parent)
    : WindowSystem(parent)
    , m_x(connection)
    , m_events(std::move(events))
    , m_readX(m_events->watched())
    , m_clientListAtom(m_x.atom("_NET_CLIENT_LIST"))
    , m_activeWindowAtom(m_x.atom("_NET_ACTIVE_WINDOW"))
    , m_currentDesktopAtom(m_x.atom("_NET_CURRENT_DESKTOP"))
    , m_reader(m_readX)
    , m_timestamps(connection, *m_events)
    , m_comings(floodWindowsPerSecond, floodEndWindowsPerSecond, std::chrono::seconds(1), floodCalm)
{
    m_clock.start();
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_flushTimer, &QTimer::timeout, this, &X11WindowSystem::flush);
    m_collectTimer.setSingleShot(true);
    connect(&m_collectTimer, &QTimer::timeout, this, &X11WindowSystem::finishStep);
    subscribe();
    // The first read waits for the event loop, so it never delays the bars' first appearance.
    scheduleFlush();
}

void X11WindowSystem::subscribe()
{
    X11EventHub& events = *m_events;
    events.onEvent(XCB_PROPERTY_NOTIFY, this, [this](const xcb_generic_event_t* e) { return handlePropertyNotify(e); });
    events.onEvent(XCB_CONFIGURE_NOTIFY, this, [this](const xcb_generic_event_t* e) {
        markDirty(windowOf<xcb_configure_notify_event_t>(e));
        return false;
    });
    events.onEvent(XCB_MAP_NOTIFY, this, [this](const xcb_generic_event_t* e) {
        markDirty(windowOf<xcb_map_notify_event_t>(e));
        return false;
    });
    events.onEvent(XCB_UNMAP_NOTIFY, this, [this](const xcb_generic_event_t* e) {
        markDirty(windowOf<xcb_unmap_notify_event_t>(e));
        return false;
    });
    events.onEvent(XCB_DESTROY_NOTIFY, this, [this](const xcb_generic_event_t* e) {
        const WindowId id { windowOf<xcb_destroy_notify_event_t>(e) };
        if (isKnown(id)) {
            m_destroyed.insert(id);
            m_clientListDirty = true;
            scheduleFlush();
        }
        return false;
    });
}

std::optional<ClientWindow> X11WindowSystem::window(WindowId id) const
{
    const auto it = m_windows.constFind(id);
    if (it == m_windows.cend())
        return std::nullopt;
    return it.value();
}

QImage X11WindowSystem::icon(WindowId id, int pixelSize) const
{
    // Several sizes of a large icon fit in 4 MiB; a property beyond that is not worth reading.
    constexpr quint32 maxWords = 1024 * 1024;
    const auto words = m_x.cardinals(id.value, m_x.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, maxWords);
    return words ? NetWmIcon::bestImage(*words, pixelSize) : QImage();
}

void X11WindowSystem::requestActivate(WindowId id)
{
    const quint32 desktop = m_desktopOf.value(id, allDesktops);
    m_timestamps.send([this, id, desktop](quint32 time) {
        if (desktop != allDesktops && desktop != m_currentDesktop)
            switchDesktop(desktop, time);
        sendRootMessage(id.value, "_NET_ACTIVE_WINDOW", { sourcePager, time, m_active.value, 0, 0 });
    });
}

void X11WindowSystem::requestMinimize(WindowId id)
{
    m_timestamps.sendInOrder([this, id] { sendRootMessage(id.value, "WM_CHANGE_STATE", { iconicState, 0, 0, 0, 0 }); });
}

void X11WindowSystem::requestClose(WindowId id)
{
    m_timestamps.send([this, id](quint32 time) {
        sendRootMessage(id.value, "_NET_CLOSE_WINDOW", { time, sourcePager, 0, 0, 0 });
    });
}

void X11WindowSystem::requestToggleMaximize(WindowId id)
{
    m_timestamps.sendInOrder([this, id] {
        sendRootMessage(id.value, "_NET_WM_STATE",
            { stateToggle, m_x.atom("_NET_WM_STATE_MAXIMIZED_VERT"), m_x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                sourcePager, 0 });
    });
}

void X11WindowSystem::requestMoveResize(WindowId id, const QRect& frame)
{
    m_timestamps.sendInOrder([this, id, frame] {
        // North-west gravity places the frame's corner; the size asked for is the client's.
        const auto extents = m_x.cardinals(id.value, m_x.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4)
                                 .value_or(QList<quint32> { 0, 0, 0, 0 });
        const int horizontal = extents.size() == 4 ? int(extents[0] + extents[1]) : 0;
        const int vertical = extents.size() == 4 ? int(extents[2] + extents[3]) : 0;
        constexpr quint32 northWest = 1;
        constexpr quint32 allFields = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11);
        sendRootMessage(id.value, "_NET_MOVERESIZE_WINDOW",
            { northWest | allFields | (sourcePager << 12), quint32(frame.x()), quint32(frame.y()),
                quint32(std::max(1, frame.width() - horizontal)), quint32(std::max(1, frame.height() - vertical)) });
    });
}

void X11WindowSystem::requestShowingDesktop(bool showing)
{
    m_timestamps.sendInOrder([this, showing] {
        sendRootMessage(m_x.root(), "_NET_SHOWING_DESKTOP", { showing ? 1u : 0u, 0, 0, 0, 0 });
    });
}

void X11WindowSystem::requestSwitchDesktop(int desktop)
{
    m_timestamps.send([this, desktop](quint32 time) { switchDesktop(quint32(desktop), time); });
}

void X11WindowSystem::switchDesktop(quint32 desktop, quint32 timestamp)
{
    sendRootMessage(m_x.root(), "_NET_CURRENT_DESKTOP", { desktop, timestamp, 0, 0, 0 });
}

void X11WindowSystem::sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data)
{
    m_x.sendRootMessage(window, m_x.atom(type), data);
}

bool X11WindowSystem::handlePropertyNotify(const xcb_generic_event_t* event)
{
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != m_x.root()) {
        if (m_reader.isIconProperty(notify->atom))
            markIconChanged(notify->window);
        else if (m_reader.isRecordProperty(notify->atom))
            markDirty(notify->window);
        return false;
    }
    if (notify->atom == m_clientListAtom)
        m_clientListDirty = true;
    else if (notify->atom == m_activeWindowAtom)
        m_activeDirty = true;
    else if (notify->atom == m_currentDesktopAtom)
        m_desktopDirty = true;
    else
        return false;
    scheduleFlush();
    return false;
}

void X11WindowSystem::markDirty(xcb_window_t window)
{
    const WindowId id { window };
    if (!isKnown(id))
        return;
    m_dirty.insert(id);
    scheduleFlush();
}

void X11WindowSystem::markIconChanged(xcb_window_t window)
{
    const WindowId id { window };
    if (!isKnown(id))
        return;
    m_iconsChanged.insert(id);
    scheduleFlush();
}

// The first change after a quiet spell is read at once, so a new window shows without delay; what
// follows within a frame (a window's appearance is several events) is read together.
void X11WindowSystem::scheduleFlush()
{
    if (m_flushTimer.isActive() || m_step)
        return;
    const qint64 frame = m_comings.isFlooding(m_clock.elapsed()) ? floodCoalescingMs : coalescingMs;
    const qint64 sinceLast = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : frame;
    m_flushTimer.start(int(std::max<qint64>(0, frame - sinceLast)));
}

// Known, or being read for the first time: what happens to it now is read after.
bool X11WindowSystem::isKnown(WindowId id) const
{
    return m_windows.contains(id) || (m_step && m_step->newcomers.contains(id));
}

bool X11WindowSystem::hasChanges() const
{
    return m_clientListDirty || m_activeDirty || m_desktopDirty || !m_dirty.isEmpty() || !m_iconsChanged.isEmpty()
        || !m_destroyed.isEmpty();
}

// The current desktop is read first: windows that appear in the same batch as a desktop switch
// (all of them, at start) are judged against the desktop that is current now.
void X11WindowSystem::flush()
{
    m_sinceFlush.start();
    const RootProperties root = readRootProperties();
    Step step;
    if (root.currentDesktop)
        applyCurrentDesktop(*root.currentDesktop, step.updated);
    forgetDestroyed();
    if (root.clientList)
        applyClientList(*root.clientList, step.newcomers, step.removed);
    step.activeWindow = root.activeWindow;
    step.iconsChanged = std::exchange(m_iconsChanged, {});
    askWindows(step);
    const bool reading = !step.newcomers.isEmpty() || !step.changed.isEmpty();
    m_step = std::move(step);
    if (reading && m_comings.isFlooding(m_clock.elapsed()))
        m_collectTimer.start(floodCollectingMs);
    else
        finishStep();
}

void X11WindowSystem::finishStep()
{
    Step step = std::move(*m_step);
    m_step.reset();
    QList<WindowId> added;
    storeWindows(step, m_reader.collect(step.batch, m_currentDesktop), added, step.updated);
    m_comings.note(m_clock.elapsed(), added.size() + step.removed.size());
    // In a flood the events themselves are taken once a step, not as each comes.
    m_events->setWatchedPatience(
        std::chrono::milliseconds(m_comings.isFlooding(m_clock.elapsed()) ? floodCoalescingMs : 0));
    const QSet<WindowId> addedSet(added.begin(), added.end());
    const WindowId previousActive = m_active;
    if (step.activeWindow)
        m_active = WindowId { *step.activeWindow };

    if (!added.isEmpty() || !step.removed.isEmpty())
        emit windowsChanged(added, step.removed);
    QList<WindowId> changed;
    for (WindowId id : std::as_const(step.updated))
        if (!addedSet.contains(id) && m_windows.contains(id))
            changed.append(id);
    if (!changed.isEmpty())
        emit windowsUpdated(changed);
    if (m_active != previousActive)
        emit activeWindowChanged(m_active);
    for (WindowId id : std::as_const(step.iconsChanged))
        if (m_windows.contains(id))
            emit iconChanged(id);
    if (hasChanges())
        scheduleFlush();
}

// Whatever of the root changed is asked for in one round trip, where windows are read: on Qt's
// connection its reader thread would wake for the answer too.
X11WindowSystem::RootProperties X11WindowSystem::readRootProperties()
{
    const bool desktop = std::exchange(m_desktopDirty, false);
    const bool clientList = std::exchange(m_clientListDirty, false);
    const bool active = std::exchange(m_activeDirty, false);
    RootProperties root;
    if (!desktop && !clientList && !active)
        return root;
    XcbPropertyBatch batch(m_readX, m_x.root());
    const auto ask = [&](bool wanted, xcb_atom_t property, xcb_atom_t type, quint32 maxWords) {
        return wanted ? batch.ask(property, type, maxWords) : -1;
    };
    const int desktopTicket = ask(desktop, m_currentDesktopAtom, XCB_ATOM_CARDINAL, 1);
    const int listTicket = ask(clientList, m_clientListAtom, XCB_ATOM_WINDOW, 65536);
    const int activeTicket = ask(active, m_activeWindowAtom, XCB_ATOM_WINDOW, 1);
    const auto first = [&](int ticket, xcb_atom_t type) {
        const auto value = batch.cardinals(ticket, type);
        return value && !value->isEmpty() ? value->first() : 0u;
    };
    if (desktop)
        root.currentDesktop = first(desktopTicket, XCB_ATOM_CARDINAL);
    if (clientList)
        root.clientList = batch.cardinals(listTicket, XCB_ATOM_WINDOW).value_or(QList<quint32>());
    if (active)
        root.activeWindow = first(activeTicket, XCB_ATOM_WINDOW);
    return root;
}

// A switch of desktop changes only which windows are on the current one: nothing is read again.
void X11WindowSystem::applyCurrentDesktop(quint32 current, QSet<WindowId>& updated)
{
    if (current == m_currentDesktop)
        return;
    m_currentDesktop = current;
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        const bool onCurrent = onCurrentDesktop(m_desktopOf.value(it.key(), allDesktops));
        if (it->onCurrentDesktop != onCurrent) {
            it->onCurrentDesktop = onCurrent;
            updated.insert(it.key());
        }
    }
}

// The server hands a destroyed window's id to the next window made, and a client that closes a
// window and opens another within one read would look unchanged in the client list: destroyed
// windows are taken out, and announced gone, before the list is compared.
void X11WindowSystem::forgetDestroyed()
{
    QList<WindowId> gone;
    for (WindowId id : std::exchange(m_destroyed, {})) {
        if (!m_windows.remove(id))
            continue;
        m_desktopOf.remove(id);
        m_dirty.remove(id);
        m_iconsChanged.remove(id);
        m_order.removeOne(id);
        gone.append(id);
    }
    if (gone.isEmpty())
        return;
    m_comings.note(m_clock.elapsed(), gone.size());
    emit windowsChanged({}, gone);
}

// Newcomers are only listed here, to be read with the windows that changed.
void X11WindowSystem::applyClientList(const QList<quint32>& list, QList<WindowId>& newcomers, QList<WindowId>& removed)
{
    // The list keeps the order windows were mapped in: what is known usually comes first, unchanged.
    qsizetype same = 0;
    while (same < list.size() && same < m_order.size() && m_order[same].value == list[same])
        ++same;
    qsizetype known = same;
    QSet<WindowId> seen;
    for (qsizetype i = same; i < list.size(); ++i) {
        const WindowId id { list[i] };
        if (m_windows.contains(id)) {
            ++known;
            continue;
        }
        if (seen.contains(id))
            continue;
        seen.insert(id);
        // Before reading, so no change slips in between.
        m_readX.selectClientEvents(id.value, clientEvents);
        newcomers.append(id);
    }
    if (known == m_order.size())
        return;
    const QSet<quint32> listed(list.begin() + same, list.end());
    for (auto it = m_order.begin() + same; it != m_order.end();) {
        if (listed.contains(it->value)) {
            ++it;
            continue;
        }
        removed.append(*it);
        m_windows.remove(*it);
        m_desktopOf.remove(*it);
        m_dirty.remove(*it);
        it = m_order.erase(it);
    }
}

// Newcomers and the windows that changed are read together, in one round trip.
void X11WindowSystem::askWindows(Step& step)
{
    for (WindowId id : std::exchange(m_dirty, {}))
        if (m_windows.contains(id))
            step.changed.append(id);
    if (step.newcomers.isEmpty() && step.changed.isEmpty())
        return;
    QList<xcb_window_t> wanted;
    wanted.reserve(step.newcomers.size() + step.changed.size());
    for (WindowId id : step.newcomers + step.changed)
        wanted.append(id.value);
    step.batch = m_reader.ask(wanted);
}

void X11WindowSystem::storeWindows(
    const Step& step, const X11ClientReader::Records& records, QList<WindowId>& added, QSet<WindowId>& updated)
{
    for (WindowId id : step.newcomers) {
        const auto record = records.constFind(id.value);
        if (record == records.cend())
            continue; // gone already; the client list will say so
        store(id, *record);
        m_order.append(id);
        added.append(id);
    }
    for (WindowId id : step.changed) {
        const auto record = records.constFind(id.value);
        if (record == records.cend())
            continue;
        if (record->window != m_windows.value(id))
            updated.insert(id);
        store(id, *record);
    }
}

void X11WindowSystem::store(WindowId id, const X11ClientReader::Record& record)
{
    m_windows.insert(id, record.window);
    m_desktopOf.insert(id, record.desktop);
}

bool X11WindowSystem::onCurrentDesktop(quint32 desktop) const
{
    return desktop == allDesktops || desktop == m_currentDesktop;
}
