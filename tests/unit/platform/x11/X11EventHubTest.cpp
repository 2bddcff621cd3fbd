/*
 * Runs X11EventHub on an Xvfb display. The hub is given the XcbConnection that Qt uses and a
 * private connection of its own to the same display. A third connection, opened for each change,
 * plays a window manager setting root properties. The first test checks that root PropertyNotify
 * events reach the handlers registered with onEvent exactly once, through the watched connection.
 * Qt's connection keeps the rest of its root selection and still receives the properties Qt
 * follows. The other tests check that events read while waiting for a reply are still delivered,
 * and that setWatchedPatience holds events back during a burst.
 */
#include "platform/x11/X11EventHub.h"
#include "XvfbServer.h"

#include <QEventLoop>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

class X11EventHubTest : public XvfbTest {
protected:
    xcb_atom_t atom(const char* name) const { return XcbConnection::fromConnection(c)->atom(name); }

    // Reads the event mask that the connection Qt uses has selected on the root window; gives 0 if
    // no reply comes.
    quint32 selectedOnRoot() const
    {
        const auto x = XcbConnection::fromConnection(c);
        // The reply is allocated by xcb and released with std::free through the deleter.
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, x->root()), nullptr), &std::free);
        return attributes ? attributes->your_event_mask : 0;
    }

    // Changes a root property from a third client, as a window manager would.
    void changeRootProperty(const char* name)
    {
        xcb_connection_t* manager = xcb_connect(display().toLatin1().constData(), nullptr);
        // The root window of the display's first screen.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(manager)).data->root;
        const quint32 value = 1;
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, root, atom(name), XCB_ATOM_CARDINAL, 32, 1, &value);
        // Waiting for a reply makes the server handle the property change before this connection
        // closes.
        std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
        xcb_disconnect(manager);
    }
};

// Qt's connection stands for the application's; its reader thread is what the hub spares.
TEST_F(X11EventHubTest, TheRootIsWatchedOverItsOwnConnectionAndQtStillHearsOfTheWorkArea)
{
    const auto x = XcbConnection::fromConnection(c);
    const quint32 qtSelected = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selects on the root what Qt would select, so the test can see which part the hub takes away.
    xcb_change_window_attributes(c, x->root(), XCB_CW_EVENT_MASK, &qtSelected);
    X11EventHub hub(*x, std::make_unique<XcbPrivateConnection>(display().toLatin1()));
    // After the hub is built, property changes are no longer selected on Qt's connection;
    // structure notifications are.
    EXPECT_EQ(selectedOnRoot(), quint32(XCB_EVENT_MASK_STRUCTURE_NOTIFY)) << "Qt keeps the rest of its selection";

    QObject context;
    QList<xcb_atom_t> heard;
    hub.onEvent(XCB_PROPERTY_NOTIFY, &context, [&](const xcb_generic_event_t* event) {
        heard.append(reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom);
        return false;
    });
    struct Case {
        const char* property;
        bool qtFollows;
    };
    // _NET_CLIENT_LIST is expected only through the hub; _NET_WORKAREA and _NET_SUPPORTED are
    // expected to reach Qt's connection as well.
    const Case cases[] = { { "_NET_CLIENT_LIST", false }, { "_NET_WORKAREA", true }, { "_NET_SUPPORTED", true } };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.property);
        heard.clear();
        changeRootProperty(test.property);
        // The round trip guarantees the PropertyNotify has already been read from the watched
        // connection's socket before takeWatchedEvents() hands it over.
        std::free(xcb_get_input_focus_reply(
            hub.watched().connection(), xcb_get_input_focus(hub.watched().connection()), nullptr));
        hub.takeWatchedEvents();
        EXPECT_EQ(heard, QList<xcb_atom_t> { atom(test.property) });

        // What reaches Qt's connection goes on to Qt, not to the handlers a second time.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        QList<xcb_atom_t> relayed;
        // Drains every event queued on Qt's connection; each must pass through nativeEventFilter()
        // unfiltered.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // Masking with 0x7f drops the bit X sets on events sent by clients, so those compare
            // by type as well.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == x->root())
                relayed.append(notify->atom);
            EXPECT_FALSE(hub.nativeEventFilter("xcb_generic_event_t", event, nullptr));
            std::free(event);
        }
        EXPECT_EQ(relayed, test.qtFollows ? QList<xcb_atom_t> { atom(test.property) } : QList<xcb_atom_t> {});
        // Still one: the relayed event did not reach the handler a second time.
        EXPECT_EQ(heard.size(), 1);
    }
}

// Waiting for an answer reads the events the server sent before it, and the socket then has nothing
// more to wake anyone for.
TEST_F(X11EventHubTest, EventsReadWhileWaitingForAnAnswerAreHandedOverBeforeTheLoopSleeps)
{
    X11EventHub hub(*XcbConnection::fromConnection(c), std::make_unique<XcbPrivateConnection>(display().toLatin1()));
    QObject context;
    int heard = 0;
    hub.onEvent(XCB_PROPERTY_NOTIFY, &context, [&](const xcb_generic_event_t*) { return bool(++heard); });
    changeRootProperty("_NET_CLIENT_LIST");
    xcb_connection_t* watched = hub.watched().connection();
    // This round trip pulls the PropertyNotify into xcb's queue, so the socket holds nothing new
    // when the loop starts waiting.
    std::free(xcb_get_input_focus_reply(watched, xcb_get_input_focus(watched), nullptr));

    QEventLoop loop;
    // If the event is never delivered, the loop ends after one second and heard stays at 0.
    QTimer::singleShot(1'000, &loop, &QEventLoop::quit);
    hub.onEvent(XCB_PROPERTY_NOTIFY, &loop, [&](const xcb_generic_event_t*) {
        loop.quit();
        return false;
    });
    loop.exec();
    EXPECT_EQ(heard, 1);
}

// A flood's events are taken once in a while; the first quiet spell goes back to taking each.
TEST_F(X11EventHubTest, PatienceHoldsEventsBackUntilItRunsOutAndEndsWhenNothingCame)
{
    using namespace std::chrono_literals;
    X11EventHub hub(*XcbConnection::fromConnection(c), std::make_unique<XcbPrivateConnection>(display().toLatin1()));
    QObject context;
    int heard = 0;
    hub.onEvent(XCB_PROPERTY_NOTIFY, &context, [&](const xcb_generic_event_t*) { return bool(++heard); });

    // With 1500 ms of patience, events arriving in a flood are delivered only once that time runs
    // out.
    hub.setWatchedPatience(1500ms);
    changeRootProperty("_NET_CLIENT_LIST");
    QTest::qWait(200);
    // 200 ms in, the event is still held.
    EXPECT_EQ(heard, 0) << "held back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == 1; }, 3'000));

    // 1.6 s with no events is longer than the patience, so the hub returns to taking events as
    // they come.
    QTest::qWait(1'600);
    changeRootProperty("_NET_CLIENT_LIST");
    // 700 ms is well under the 1500 ms patience, so the second event arriving in time shows it was
    // not held back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == 2; }, 700)) << "taken as it comes again";
}

} // namespace
