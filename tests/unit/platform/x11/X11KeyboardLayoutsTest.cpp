/*
 * Tests X11KeyboardLayouts on a private X server set to two layout groups, us then de. SetUp
 * builds a hub that has a second, private connection on the same display, and the layouts object
 * with a one-thread worker pool and a fixture XKB registry directory. Each test calls start() and
 * then pumps the hub through until() while polling layouts() and current(). The active group is
 * changed in three ways: by requestSelect, by another client's XKB lock request, and by a new
 * keymap from setxkbmap.
 */
#include "platform/x11/X11KeyboardLayouts.h"
#include "XvfbServer.h"
#include "core/services/WorkerPool.h"
#include "platform/x11/X11EventHub.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

// xkb.h names a field "explicit", which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {

// The layouts of a private X server, switched the way users and other programs switch them.
class X11KeyboardLayoutsTest : public XvfbTest {
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        // With no server the base fixture leaves c null, and nothing here is built.
        if (!c)
            return;
        if (QStandardPaths::findExecutable("setxkbmap").isEmpty())
            GTEST_SKIP() << "setxkbmap is not installed";
        // Group 0 is us and group 1 is de; later tests expect exactly this order.
        ASSERT_TRUE(setxkbmap({ "-layout", "us,de" }));
        const auto x = XcbConnection::fromConnection(c);
        ASSERT_TRUE(x);
        // Shared, because the layouts object takes the hub as a shared_ptr.
        hub = std::make_shared<X11EventHub>(*x, std::make_unique<XcbPrivateConnection>(display().toLatin1()));
        layouts = std::make_unique<X11KeyboardLayouts>(*x, hub, workers, PELLUX_TEST_DATA "/xkb");
    }

    void TearDown() override
    {
        // The layouts object is dropped before the hub it reads events from.
        layouts.reset();
        hub.reset();
        if (c)
            while (xcb_generic_event_t* event = xcb_poll_for_event(c))
                std::free(event);
    }

    bool until(const std::function<bool()>& condition, int timeoutMs = 5'000)
    {
        // Pumps the hub's events until the condition holds or the timeout runs out.
        return dispatchUntil(*hub, condition, timeoutMs);
    }

    QStringList ids() const
    {
        // Layout ids in the order layouts() gives them, which the tests expect to follow group
        // order.
        QStringList ids;
        for (const KeyboardLayout& layout : layouts->layouts())
            ids.append(layout.id);
        return ids;
    }

    // An empty string while there is no current layout.
    QString currentId() const { return layouts->current() ? layouts->current()->id : QString(); }

    // Declared first, so it is destroyed after the hub and the layouts object.
    WorkerPool workers { 1 };
    std::shared_ptr<X11EventHub> hub;
    std::unique_ptr<X11KeyboardLayouts> layouts;
};

TEST_F(X11KeyboardLayoutsTest, OffersTheConfiguredGroupsWithNamesAndLanguages)
{
    layouts->start();
    // On failure, prints the ids that were seen.
    ASSERT_TRUE(until([&] { return ids() == QStringList { "us", "de" }; })) << ids().join(',').toStdString();
    const QList<KeyboardLayout> all = layouts->layouts();
    EXPECT_EQ(all[0].languages, QStringList { "en" });
    EXPECT_EQ(all[1].languages, QStringList { "de" });
    // The name comes from the keymap's group names, so only its presence is checked.
    EXPECT_FALSE(all[0].name.isEmpty()) << "the keymap names its groups";
    EXPECT_EQ(currentId(), "us");
}

TEST_F(X11KeyboardLayoutsTest, SelectingLocksTheGroupAndSwitchesElsewhereAreFollowed)
{
    layouts->start();
    ASSERT_TRUE(until([&] { return currentId() == "us"; }));
    layouts->requestSelect("de");
    ASSERT_TRUE(until([&] { return currentId() == "de"; }));

    // Another client locks the first group again.
    xcb_connection_t* other = xcb_connect(display().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    // XKB requests need the extension enabled on this connection first; waiting for the reply
    // makes sure it is enabled before the lock request is sent.
    std::free(xcb_xkb_use_extension_reply(other, xcb_xkb_use_extension(other, 1, 0), nullptr));
    // Locks group 0, the us layout, on the core keyboard, while leaving modifier locks and latches
    // untouched.
    xcb_xkb_latch_lock_state(other, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, 0, 0, 0, 0);
    xcb_flush(other);
    EXPECT_TRUE(until([&] { return currentId() == "us"; }));
    xcb_disconnect(other);

    // "fr" is not among the configured groups.
    layouts->requestSelect("fr");
    // A fixed wait rather than a condition, since nothing is expected to change.
    QTest::qWait(100);
    EXPECT_EQ(currentId(), "us") << "a layout that is not offered is not selected";
}

TEST_F(X11KeyboardLayoutsTest, ANewKeymapIsReadAgain)
{
    layouts->start();
    ASSERT_TRUE(until([&] { return ids().size() == 2; }));
    // Three groups, and only the second one has a variant.
    ASSERT_TRUE(setxkbmap({ "-layout", "fr,us,de", "-variant", ",intl," }));
    EXPECT_TRUE(until([&] {
        // A layout with a variant gets the id layout(variant).
        return ids() == QStringList { "fr", "us(intl)", "de" };
    })) << ids().join(',').toStdString();
    // The fixture registry knows no "fr": the layout's own name stands in for a language.
    EXPECT_EQ(layouts->layouts().value(0).languages, QStringList { "fr" });
    // The intl variant still takes the language of the us layout.
    EXPECT_EQ(layouts->layouts().value(1).languages, QStringList { "en" });
}

TEST_F(X11KeyboardLayoutsTest, StoppedItTellsNothing)
{
    layouts->start();
    ASSERT_TRUE(until([&] { return currentId() == "us"; }));
    // Stopped before the handler is connected, so only changes made after stop() are counted.
    layouts->stop();
    int changes = 0;
    QObject::connect(layouts.get(), &KeyboardLayouts::changed, [&] { ++changes; });
    ASSERT_TRUE(setxkbmap({ "-layout", "de" }));
    // The condition never holds, so the hub is pumped for the full 300 ms before counting.
    until([] { return false; }, 300);
    EXPECT_EQ(changes, 0);
}

} // namespace
