/*
 * Tests X11HotkeyGrabbing on a private X server by faking real key presses through XTEST and
 * checking when keyReleased fires. SetUp pins a US layout, then builds an XcbConnection, an
 * X11EventHub and the grabber over the test's connection, and spies on keyReleased. Tests send
 * fake key events on that same connection and pump the hub with dispatchUntil, so the grabber sees
 * the events the server sends back. A second connection, opened on first use, plays another
 * program that holds grabs until TearDown disconnects it. TearDown destroys the spy, grabber and
 * hub in reverse order of creation.
 */
#include "platform/x11/X11HotkeyGrabbing.h"
#include "XvfbServer.h"
#include "platform/x11/X11EventHub.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Keysyms, not keycodes: keycode() looks up which key produces each one under the current keymap,
// so the same keysym can land on another key after a layout change.
constexpr quint32 superL = 0xffeb, altL = 0xffe9, numLock = 0xff7f, space = 0x20, keyD = 0x64, keyZ = 0x7a;
// Mod1 plus Mod4, the server-side mask the second connection grabs with; the tests expect the
// grabber to treat it as the same chord as Alt plus Meta.
constexpr quint16 altSuperMask = XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// The "menu" hotkey the tests share: the space keysym with Alt and Meta.
const KeyChord altSuperSpace { space, Qt::AltModifier | Qt::MetaModifier };

// Keys taken on a private X server and pressed through XTEST, as a user's keyboard would.
class X11HotkeyGrabbingTest : public XvfbTest {
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        // With no server the base fixture leaves c null, and nothing here is built.
        if (!c)
            return;
        if (QStandardPaths::findExecutable("setxkbmap").isEmpty())
            GTEST_SKIP() << "setxkbmap is not installed";
        // Pins the layout so the keysyms map to the same keys on every machine; the keymap test
        // switches it again later.
        ASSERT_TRUE(setxkbmap({ "-layout", "us" }));
        x = XcbConnection::fromConnection(c);
        ASSERT_TRUE(x);
        hub = std::make_unique<X11EventHub>(*x);
        grabs = std::make_unique<X11HotkeyGrabbing>(*x, *hub);
        // The spy records each release with the hotkey's name as its first argument.
        released = std::make_unique<QSignalSpy>(grabs.get(), &HotkeyGrabbing::keyReleased);
    }

    void TearDown() override
    {
        released.reset();
        grabs.reset();
        hub.reset();
        // Disconnecting drops whatever grabs the other connection still holds.
        if (other)
            xcb_disconnect(other);
        // Discards and frees the events still queued on the test connection.
        if (c)
            while (xcb_generic_event_t* event = xcb_poll_for_event(c))
                std::free(event);
    }

    bool until(const std::function<bool()>& condition, int timeoutMs = 5'000)
    {
        // Pumps the hub's events until the condition holds or the timeout runs out, and returns
        // whether it held.
        return dispatchUntil(*hub, condition, timeoutMs);
    }

    void settle()
    {
        // The condition never holds, so this always runs the full 200 ms, giving events that
        // should not fire time to arrive before a count is checked.
        until([] { return false; }, 200);
    }

    xcb_keycode_t keycode(quint32 keysym) const
    {
        // The symbol table is built again on every call so a keymap change is seen; the first
        // keycode listed is used, and 0 if the keysym has none.
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return code;
    }

    void key(quint8 type, xcb_keycode_t code)
    {
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, x->root(), 0, 0, 0);
        // Without the flush the XTEST request could stay in libxcb's output buffer and the key
        // would never be pressed.
        xcb_flush(c);
    }

    // Holds the modifiers down, taps `keysym`'s key, and lets the modifiers go last.
    void chord(const QList<quint32>& modifiers, xcb_keycode_t code)
    {
        for (const quint32 modifier : modifiers)
            key(XCB_KEY_PRESS, keycode(modifier));
        // The key is pressed and released while every modifier is still down; the modifiers are
        // then released in the order they were pressed.
        key(XCB_KEY_PRESS, code);
        key(XCB_KEY_RELEASE, code);
        for (const quint32 modifier : modifiers)
            key(XCB_KEY_RELEASE, keycode(modifier));
    }

    // A lone press and release; used for NumLock, where the first tap turns the lock on and the
    // second turns it off.
    void tap(quint32 keysym) { chord({}, keycode(keysym)); }

    // Another program's grab of the key with Alt+Super, as it stands before Pellux asks.
    bool otherClientGrabs(quint32 keysym)
    {
        if (!other)
            other = xcb_connect(display().toLatin1().constData(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        // The checked request makes this a round trip: the server's answer, an error if another
        // client already holds the chord, is known on return. The grab asks for owner events.
        xcb_generic_error_t* error = xcb_request_check(other,
            xcb_grab_key_checked(
                other, 1, root, altSuperMask, keycode(keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }

    std::optional<XcbConnection> x;
    std::unique_ptr<X11EventHub> hub;
    std::unique_ptr<X11HotkeyGrabbing> grabs;
    std::unique_ptr<QSignalSpy> released;
    xcb_connection_t* other = nullptr;
};

TEST_F(X11HotkeyGrabbingTest, FiresOnTheKeysReleaseWhateverLockIsOn)
{
    // Super, Alt and space are pressed in turn, and nothing may fire until the keys go up.
    grabs->grab("menu", altSuperSpace);
    EXPECT_TRUE(grabs->isGrabbed("menu"));
    key(XCB_KEY_PRESS, keycode(superL));
    key(XCB_KEY_PRESS, keycode(altL));
    key(XCB_KEY_PRESS, keycode(space));
    settle();
    EXPECT_EQ(released->count(), 0) << "fired on the press";
    // The modifiers let go before the key still count.
    key(XCB_KEY_RELEASE, keycode(altL));
    key(XCB_KEY_RELEASE, keycode(space));
    key(XCB_KEY_RELEASE, keycode(superL));
    ASSERT_TRUE(until([&] { return released->count() == 1; }));
    EXPECT_EQ(released->at(0).at(0).toString(), "menu");

    // The chord must still fire with NumLock on, which adds its own bit to the modifier state.
    tap(numLock);
    chord({ superL, altL }, keycode(space));
    EXPECT_TRUE(until([&] { return released->count() == 2; })) << "not with NumLock on";
    tap(numLock);
    // Without its modifiers the key is the focused window's.
    tap(space);
    // Super alone is not the chord, so the count stays at two.
    chord({ superL }, keycode(space));
    settle();
    EXPECT_EQ(released->count(), 2);
}

TEST_F(X11HotkeyGrabbingTest, AChordAnotherProgramHoldsIsHeldElsewhereAndReleasingGivesItBack)
{
    // The other connection takes Alt+Super+D first, so the grabber finds it taken.
    ASSERT_TRUE(otherClientGrabs(keyD));
    QSignalSpy changed(grabs.get(), &HotkeyGrabbing::grabChanged);
    grabs->grab("desktop", { keyD, Qt::AltModifier | Qt::MetaModifier });
    grabs->grab("menu", altSuperSpace);
    EXPECT_TRUE(grabs->isHeldElsewhere("desktop"));
    EXPECT_FALSE(grabs->isGrabbed("desktop"));
    EXPECT_TRUE(grabs->isGrabbed("menu"));
    // One grabChanged for each grab call, including the one that was refused.
    EXPECT_EQ(changed.count(), 2);
    // Pellux keeps none of the other program's key, and the other program keeps it.
    chord({ superL, altL }, keycode(keyD));
    settle();
    EXPECT_EQ(released->count(), 0);
    // The grabber holds Alt+Super+space, so the other client's grab fails; after release the same
    // grab succeeds and stays with the other connection until TearDown.
    EXPECT_FALSE(otherClientGrabs(space));
    grabs->release("menu");
    EXPECT_TRUE(otherClientGrabs(space));
    EXPECT_FALSE(grabs->isGrabbed("menu"));
}

TEST_F(X11HotkeyGrabbingTest, ANewKeymapMovesTheGrabToTheKeyThatNowMakesTheChord)
{
    // The US keycode of Z, taken before the layout changes.
    const xcb_keycode_t usZ = keycode(keyZ);
    grabs->grab("launch", { keyZ, Qt::AltModifier | Qt::MetaModifier });
    ASSERT_TRUE(setxkbmap({ "-layout", "de" })); // Y and Z change places
    // The keymap change arrives asynchronously; this waits until Z is looked up on another key,
    // and settle then gives the grabber time to move its grab.
    ASSERT_TRUE(until([&] { return keycode(keyZ) != usZ; }));
    settle();
    chord({ superL, altL }, usZ);
    settle();
    EXPECT_EQ(released->count(), 0) << "the old key still fires";
    chord({ superL, altL }, keycode(keyZ));
    EXPECT_TRUE(until([&] { return released->count() == 1; }));
    EXPECT_TRUE(grabs->isGrabbed("launch"));
}

} // namespace
