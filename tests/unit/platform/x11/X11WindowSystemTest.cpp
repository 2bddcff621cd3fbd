/*
 * Tests X11WindowSystem as a window manager's client would see it. The test connection plays the
 * window manager, writing _NET_CLIENT_LIST on the root and properties on unmapped client windows.
 * start() builds a hub with a private second connection, on which the window system watches and
 * reads, then builds the window system once the windows exist. settle() hands queued events to the
 * hub and counts the requests sent on both connections in the meantime, so a test can tell whether
 * a property change cost a read. One test runs on a server without X-Resource. WindowManagerSide
 * takes over the root's redirected client messages to check activation timestamps.
 */
#include "platform/x11/X11WindowSystem.h"
#include "XvfbServer.h"
#include "platform/x11/X11EventHub.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb_icccm.h>
#include <xcb/xinput.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

namespace {

using PropertyValue = std::variant<QByteArray, QList<quint32>>;

class X11WindowSystemTest : public XvfbTest {
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        if (!c)
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }

    void TearDown() override
    {
        // The window system is dropped before the hub, and both are gone before their windows are
        // destroyed.
        system.reset();
        events.reset();
        if (!c)
            return;
        for (xcb_window_t window : created)
            xcb_destroy_window(c, window);
        // The client list still names the destroyed windows, so it is removed along with them.
        xcb_delete_property(c, root, atom("_NET_CLIENT_LIST"));
        xcb_delete_property(c, root, atom("_NET_CURRENT_DESKTOP"));
        roundTrip();
        // Events for a window system that is gone would reach the next test's.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
    }

    xcb_atom_t atom(const char* name) const
    {
        // Interns with only_if_exists false, so the atom is created if needed; a failed reply
        // gives XCB_ATOM_NONE.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The sequence number of a request that waits for the server, so everything before it has been
    // answered and its events are queued.
    static unsigned roundTrip(xcb_connection_t* connection)
    {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
        std::free(xcb_get_input_focus_reply(connection, cookie, nullptr));
        // The caller can compare this with another round trip's sequence to count the requests
        // sent in between.
        return cookie.sequence;
    }
    unsigned roundTrip() const { return roundTrip(c); }

    void setProperty(xcb_window_t window, const char* property, const char* type, const PropertyValue& value) const
    {
        // REPLACE mode; the element count is bytes for text and words for word lists.
        if (const auto* text = std::get_if<QByteArray>(&value))
            xcb_change_property(
                c, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 8, text->size(), text->constData());
        else if (const auto* words = std::get_if<QList<quint32>>(&value))
            xcb_change_property(
                c, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 32, words->size(), words->constData());
    }

    // An unmapped client window, listed for the window manager's part the test plays.
    xcb_window_t createClient()
    {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            XCB_COPY_FROM_PARENT, 0, nullptr);
        created.append(window);
        // Rewrites the client list with every window created so far, in the order they were
        // created.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
            created.size(), created.constData());
        return window;
    }

    void start()
    {
        events = std::make_shared<X11EventHub>(
            *XcbConnection::fromConnection(c), std::make_unique<XcbPrivateConnection>(display().toLatin1()));
        // Kept so settle() can count requests on the hub's own connection.
        readsConnection = events->watched().connection();
        system = std::make_unique<X11WindowSystem>(*XcbConnection::fromConnection(c), events);
        settle();
        // Every window already listed must be known once the first batch has run.
        ASSERT_EQ(system->clientWindows().size(), created.size());
    }

    // Hands the server's events to the window system as Qt's event loop would and lets its batch
    // run; the number of requests it sent meanwhile, over both its connections.
    int settle()
    {
        const unsigned before = roundTrip();
        const unsigned readsBefore = roundTrip(readsConnection);
        deliverEvents();
        QTest::qWait(20);
        return int(roundTrip() - before) - 1 + int(roundTrip(readsConnection) - readsBefore) - 1;
    }

    // The events the server has queued, on both connections, without running the event loop.
    void deliverEvents()
    {
        // Events on the test connection are dispatched one by one; those on the hub's watched
        // connection are taken in one call.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            events->dispatch(event);
            std::free(event);
        }
        events->takeWatchedEvents();
    }

    xcb_window_t root = XCB_WINDOW_NONE;
    QList<xcb_window_t> created;
    std::shared_ptr<X11EventHub> events;
    std::unique_ptr<X11WindowSystem> system;
    // The hub's own, where windows are watched and read.
    xcb_connection_t* readsConnection = nullptr;
};

TEST_F(X11WindowSystemTest, OnlyChangesToWhatAWindowIsReadFromCostARead)
{
    struct Case {
        const char* name;
        const char* property;
        const char* type;
        PropertyValue value;
        bool readAgain;
        bool iconChanged;
    };
    const Case cases[] = {
        { "user time, on every key press", "_NET_WM_USER_TIME", "CARDINAL", QList<quint32> { 12345 }, false, false },
        { "opaque region", "_NET_WM_OPAQUE_REGION", "CARDINAL", QList<quint32> { 0, 0, 10, 10 }, false, false },
        { "icon name", "_NET_WM_ICON_NAME", "UTF8_STRING", QByteArray("short"), false, false },
        { "icon: announced, read only by who shows it", "_NET_WM_ICON", "CARDINAL",
            QList<quint32> { 1, 1, 0xffff0000u }, false, true },
        { "title", "_NET_WM_NAME", "UTF8_STRING", QByteArray("renamed"), true, false },
        { "desktop", "_NET_WM_DESKTOP", "CARDINAL", QList<quint32> { 3 }, true, false },
        { "state", "_NET_WM_STATE", "ATOM", QList<quint32> { atom("_NET_WM_STATE_SKIP_TASKBAR") }, true, false },
    };
    QList<xcb_window_t> windows;
    // One window per case, so windows[i] belongs to cases[i]; windows 4, 5 and 6 hold the title,
    // desktop and state cases checked below.
    for (size_t i = 0; i < std::size(cases); ++i)
        windows.append(createClient());
    start();
    QSignalSpy updated(system.get(), &WindowSystem::windowsUpdated);
    QSignalSpy iconChanged(system.get(), &WindowSystem::iconChanged);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.name);
        updated.clear();
        iconChanged.clear();
        setProperty(windows[i], test.property, test.type, test.value);
        // Requests counted over both connections while the change was delivered.
        const int requests = settle();
        if (test.readAgain) {
            EXPECT_GT(requests, 0);
            ASSERT_EQ(updated.count(), 1);
            EXPECT_EQ(updated.at(0).at(0).value<QList<WindowId>>(), QList<WindowId> { WindowId { windows[i] } });
        } else {
            EXPECT_EQ(requests, 0);
            EXPECT_EQ(updated.count(), 0);
        }
        // The icon case must announce itself without any read; every other case must stay silent.
        ASSERT_EQ(iconChanged.count(), test.iconChanged ? 1 : 0);
        if (test.iconChanged) {
            EXPECT_EQ(iconChanged.at(0).at(0).value<WindowId>(), WindowId { windows[i] });
        }
    }
    EXPECT_EQ(system->window(WindowId { windows[4] })->title, "renamed");
    // Moved to desktop 3, the window is reported off the current desktop.
    EXPECT_FALSE(system->window(WindowId { windows[5] })->onCurrentDesktop);
    EXPECT_TRUE(system->window(WindowId { windows[6] })->skipTaskbar);
}

// The server gives a destroyed window's id to the next window made: closed and reopened within one
// read, the client list looks the same, yet the window is another.
TEST_F(X11WindowSystemTest, AWindowMadeWithTheIdOfOneJustDestroyedIsANewWindow)
{
    const xcb_window_t window = createClient();
    // WM_CLASS holds the instance and then the class, each NUL-terminated; wmClass is expected to
    // be the class part.
    setProperty(window, "WM_CLASS", "STRING", QByteArray("first\0First\0", 12));
    start();
    ASSERT_EQ(system->window(WindowId { window })->wmClass, "First");
    QSignalSpy changes(system.get(), &WindowSystem::windowsChanged);

    xcb_destroy_window(c, window);
    // The same id is created again in the same batch as the destroy, so only the destroy notice
    // and the new properties tell the two windows apart.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    setProperty(window, "WM_CLASS", "STRING", QByteArray("second\0Second\0", 14));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, 1, &window);
    settle();

    // One windowsChanged that removes the old window (its second argument), then one that adds the
    // new window (its first).
    ASSERT_EQ(changes.count(), 2);
    const QList<WindowId> id { WindowId { window } };
    EXPECT_EQ(changes.at(0).at(1).value<QList<WindowId>>(), id) << "first the old one goes";
    EXPECT_EQ(changes.at(1).at(0).value<QList<WindowId>>(), id) << "then the new one comes";
    EXPECT_EQ(system->window(WindowId { window })->wmClass, "Second");
    EXPECT_EQ(system->clientWindows(), id);
}

// More than 20 windows within a second is a flood: what follows is read in half-second steps
// instead of at once.
TEST_F(X11WindowSystemTest, AFloodOfWindowsIsFollowedInSteps)
{
    // Twenty-five windows, more than the flood limit, make start() count as a flood.
    for (int i = 0; i < 25; ++i)
        createClient();
    start();
    createClient();
    settle();
    EXPECT_EQ(system->clientWindows().size(), 25) << "the newest waits for the next step";
    // Waiting runs the event loop, so the next half-second step can read the newest window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return system->clientWindows().size() == 26; }, 2'000));
}

// In a flood a read's answers are taken a moment after it is sent: a newcomer that changes in
// between is read again.
TEST_F(X11WindowSystemTest, ANewcomerThatChangesWhileItIsReadIsReadAgain)
{
    for (int i = 0; i < 25; ++i)
        createClient();
    start();
    const xcb_window_t late = createClient();
    setProperty(late, "_NET_WM_NAME", "UTF8_STRING", QByteArray("first"));
    settle();
    unsigned sequence = roundTrip(readsConnection);
    // Each probe is itself one request, so two probes in a row differ by exactly one unless the
    // window system sent something in between. For example, 40 followed by 41 means no read, while
    // 40 followed by 43 means the read has gone out.
    const auto asked = [&] {
        const unsigned now = roundTrip(readsConnection);
        return std::exchange(sequence, now) + 1 != now;
    };
    ASSERT_TRUE(QTest::qWaitFor(asked, 2'000));
    setProperty(late, "_NET_WM_NAME", "UTF8_STRING", QByteArray("second"));
    // Round trips on both connections make sure the rename's PropertyNotify is queued on each
    // before it is delivered.
    roundTrip();
    roundTrip(readsConnection);
    deliverEvents();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Events are delivered on every poll, since the step that reads again arrives while
            // waiting.
            deliverEvents();
            const auto window = system->window(WindowId { late });
            return window && window->title == QStringLiteral("second");
        },
        2'000));
}

TEST_F(X11WindowSystemTest, TheOldTitleIsDecodedByItsType)
{
    struct Case {
        const char* name;
        const char* type;
        QByteArray bytes;
        QString title;
    };
    const Case cases[] = {
        { "STRING is Latin-1", "STRING", "caf\xe9", QStringLiteral("café") },
        { "UTF8_STRING", "UTF8_STRING", "caf\xc3\xa9 \xe2\x86\x92", QStringLiteral("café →") },
        { "compound text without escapes is Latin-1", "COMPOUND_TEXT", "caf\xe9", QStringLiteral("café") },
        { "a UTF-8 segment of compound text", "COMPOUND_TEXT", "a \x1b%G\xe2\x86\x92\x1b%@ \xe9",
            QStringLiteral("a → é") },
        { "a set without a table, then Latin-1 again", "COMPOUND_TEXT", "a\x1b-F\xe1\x1b-A\xe9",
            QStringLiteral("a\uFFFDé") },
        { "direction changes carry no text", "COMPOUND_TEXT", "\x9b\x32]ab\x9b]", QStringLiteral("ab") },
    };
    QList<xcb_window_t> windows;
    for (const Case& test : cases) {
        windows.append(createClient());
        // Only the old WM_NAME is set, with the type under test, so the title can come from
        // nothing else.
        setProperty(windows.last(), "WM_NAME", test.type, test.bytes);
    }
    start();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(system->window(WindowId { windows[i] })->title, cases[i].title) << cases[i].name;
}

TEST_F(X11WindowSystemTest, HintsAreReadAsFarAsTheyGo)
{
    constexpr quint32 urgency = XCB_ICCCM_WM_HINT_X_URGENCY;
    constexpr quint32 group = XCB_ICCCM_WM_HINT_WINDOW_GROUP;
    struct Case {
        const char* name;
        QList<quint32> words;
        bool urgent;
        quint32 groupLeader;
    };
    // The flags word comes first. The group leader is the ninth word, and it counts only when the
    // group flag is set and all nine words are present.
    const Case cases[] = {
        { "ICCCM 1.0: eight words, no group", { urgency, 0, 0, 0, 0, 0, 0, 0 }, true, 0 },
        { "just the flags", { urgency }, true, 0 },
        { "a group named but cut off", { urgency | group, 0, 0, 0, 0, 0, 0, 0 }, true, 0 },
        { "all nine words", { group, 0, 0, 0, 0, 0, 0, 0, 77 }, false, 77 },
        { "nothing flagged", { 0, 0, 0, 0, 0, 0, 0, 0, 77 }, false, 0 },
    };
    QList<xcb_window_t> windows;
    for (const Case& test : cases) {
        windows.append(createClient());
        setProperty(windows.last(), "WM_HINTS", "WM_HINTS", test.words);
    }
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const ClientWindow window = *system->window(WindowId { windows[i] });
        EXPECT_EQ(window.urgent, cases[i].urgent);
        EXPECT_EQ(window.groupLeader, WindowId { cases[i].groupLeader });
    }
}

TEST_F(X11WindowSystemTest, WindowsListedWithADesktopSwitchAreJudgedOnTheNewDesktop)
{
    constexpr quint32 all = 0xFFFFFFFFu;
    // The current desktop is 1 before the window system starts.
    setProperty(root, "_NET_CURRENT_DESKTOP", "CARDINAL", QList<quint32> { 1 });
    const xcb_window_t onSecond = createClient();
    const xcb_window_t onFirst = createClient();
    const xcb_window_t everywhere = createClient();
    setProperty(onSecond, "_NET_WM_DESKTOP", "CARDINAL", QList<quint32> { 1 });
    setProperty(onFirst, "_NET_WM_DESKTOP", "CARDINAL", QList<quint32> { 0 });
    // 0xFFFFFFFF is the EWMH value for a window shown on every desktop.
    setProperty(everywhere, "_NET_WM_DESKTOP", "CARDINAL", QList<quint32> { all });
    start();
    const auto onCurrent = [&](xcb_window_t window) { return system->window(WindowId { window })->onCurrentDesktop; };
    EXPECT_TRUE(onCurrent(onSecond)) << "started on the second desktop";
    EXPECT_FALSE(onCurrent(onFirst));
    EXPECT_TRUE(onCurrent(everywhere));

    // A switch alone reads the current desktop and nothing of the windows.
    QSignalSpy updated(system.get(), &WindowSystem::windowsUpdated);
    setProperty(root, "_NET_CURRENT_DESKTOP", "CARDINAL", QList<quint32> { 0 });
    // The only request is the read of the current desktop.
    EXPECT_EQ(settle(), 1);
    EXPECT_FALSE(onCurrent(onSecond));
    EXPECT_TRUE(onCurrent(onFirst));
    ASSERT_EQ(updated.count(), 1);
    QList<WindowId> switched = updated.at(0).at(0).value<QList<WindowId>>();
    // The two windows whose onCurrentDesktop flipped, sorted because their order is not fixed; the
    // window on every desktop is left out.
    std::sort(switched.begin(), switched.end());
    EXPECT_EQ(switched, (QList<WindowId> { WindowId { onSecond }, WindowId { onFirst } }));

    // Back to the second desktop, with a new window there in the same batch.
    setProperty(root, "_NET_CURRENT_DESKTOP", "CARDINAL", QList<quint32> { 1 });
    // Created in the same batch as the switch back to desktop 1, so it must be judged against
    // desktop 1.
    const xcb_window_t arriving = createClient();
    setProperty(arriving, "_NET_WM_DESKTOP", "CARDINAL", QList<quint32> { 1 });
    settle();
    EXPECT_TRUE(onCurrent(arriving));
    EXPECT_TRUE(onCurrent(onSecond));
}

TEST_F(X11WindowSystemTest, ThePidIsTheServersNotTheWindowsClaim)
{
    const xcb_window_t sandboxed = createClient();
    setProperty(sandboxed, "_NET_WM_PID", "CARDINAL", QList<quint32> { 2 });
    const xcb_window_t silent = createClient();
    start();
    // Both windows were created by this process's own connection, so the pid the server reports
    // for them is getpid(), whatever the property says.
    EXPECT_EQ(system->window(WindowId { sandboxed })->pid, ::getpid()) << "a namespace's pid 2 is not the process";
    EXPECT_EQ(system->window(WindowId { silent })->pid, ::getpid()) << "a window without _NET_WM_PID has one too";
}

TEST(X11WindowSystemWithoutXResource, TheWindowsOwnClaimIsThePid)
{
    // The server starts with the X-Resource extension disabled, so only the window's own
    // _NET_WM_PID is left to go by.
    XvfbServer server({ "-extension", "X-Resource" });
    xcb_connection_t* c = server.connection();
    if (!c)
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    const auto x = XcbConnection::fromConnection(c);
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x->root(), 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    const quint32 pid = 4321;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, x->root(), x->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, 1, &window);
    const auto events = std::make_shared<X11EventHub>(*x);
    X11WindowSystem system(*x, events); // watches and reads over the same connection
    // Gives the window system time to read the window it found at construction.
    QTest::qWait(20);
    ASSERT_TRUE(system.window(WindowId { window }));
    EXPECT_EQ(system.window(WindowId { window })->pid, 4321);
}

// Plays the window manager on a connection of its own: root messages are redirected to it.
class WindowManagerSide {
public:
    explicit WindowManagerSide(const QString& display)
        : m_c(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // With substructure redirect on the root, this connection receives the client messages
        // that others send to the root with that mask, as a window manager would.
        const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_clock = xcb_generate_id(m_c);
        const quint32 propertyMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // A 1x1 input-only window that listens for property changes and serves only as a clock.
        xcb_create_window(m_c, 0, m_clock, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
            XCB_CW_EVENT_MASK, &propertyMask);
        // A round trip, so the redirect is in force before the other connection sends anything.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~WindowManagerSide() { xcb_disconnect(m_c); }

    // The server's time now, as a zero-length append reports it.
    quint32 serverTime()
    {
        // A zero-length append changes nothing, but it still produces a PropertyNotify that
        // carries the server's timestamp.
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_c);
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_c)) {
            // The top bit marks events delivered through SendEvent; masking it matches client
            // messages whichever way they came.
            const quint8 type = event->response_type & 0x7f;
            const quint32 time
                = type == XCB_PROPERTY_NOTIFY ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
            // Client messages that arrive while waiting are kept, so none is lost.
            keep(event);
            if (type == XCB_PROPERTY_NOTIFY)
                return time;
        }
        // Reached only when the connection fails and no event comes.
        return 0;
    }

    std::optional<xcb_client_message_event_t> nextClientMessage()
    {
        // A round trip first, so everything sent to this connection before the call is queued; the
        // oldest kept message is returned, or nullopt when there is none.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c))
            keep(event);
        if (m_messages.isEmpty())
            return std::nullopt;
        return m_messages.takeFirst();
    }

private:
    void keep(xcb_generic_event_t* event)
    {
        // Copies client messages only; every event is freed either way.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
            m_messages.append(*reinterpret_cast<xcb_client_message_event_t*>(event));
        std::free(event);
    }

    QList<xcb_client_message_event_t> m_messages;
    xcb_connection_t* m_c;
    xcb_window_t m_root;
    xcb_window_t m_clock;
};

TEST_F(X11WindowSystemTest, ActivationCarriesTheTimeOfTheClickElseTheServersTimeNow)
{
    const xcb_window_t window = createClient();
    start();
    WindowManagerSide manager(display());

    // Qt reads the pointer through XInput2: its presses are generic events, never core ones.
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &xcb_input_id);
    ASSERT_TRUE(input && input->present);
    // Zeroed, with only the generic-event type, XInput's major opcode, the press type and the time
    // filled in.
    xcb_input_button_press_event_t press {};
    press.response_type = XCB_GE_GENERIC;
    press.extension = input->major_opcode;
    press.event_type = XCB_INPUT_BUTTON_PRESS;
    press.time = 4242;
    events->dispatch(reinterpret_cast<const xcb_generic_event_t*>(&press));
    system->requestActivate(WindowId { window });
    settle();
    auto message = manager.nextClientMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, atom("_NET_ACTIVE_WINDOW"));
    // The click's time travels in the second data word of _NET_ACTIVE_WINDOW.
    EXPECT_EQ(message->data.data32[1], 4242u) << "the click that asked for it";

    // Long after any click (or with none), the server's own time: later than anything the window
    // manager has seen from the user.
    QTest::qWait(1'100);
    const quint32 before = manager.serverTime();
    system->requestActivate(WindowId { window });
    // Nothing is sent until the window system has the server's time, which arrives as an event
    // that settle() delivers.
    EXPECT_FALSE(manager.nextClientMessage()) << "waits for the server's time";
    settle();
    const quint32 after = manager.serverTime();
    message = manager.nextClientMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->window, window);
    // The timestamp lies between the two clock readings taken around the request.
    EXPECT_GE(message->data.data32[1], before);
    EXPECT_LE(message->data.data32[1], after);
}

} // namespace
