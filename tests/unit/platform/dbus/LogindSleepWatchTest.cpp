/*
 * LogindSleepWatch is checked against python-dbusmock's logind template on a private system bus. A
 * separate control connection makes the mock emit PrepareForSleep with true (going to sleep) or
 * false (waking up). Only waking must produce clockChanged, and only between start() and stop().
 */
#include "platform/dbus/LogindSleepWatch.h"
#include "support/PrivateBus.h"

#include <QDBusInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LogindSleepWatchTest : public PrivateSystemBusTest {
protected:
    void announceSleep(bool starting)
    {
        // Uses its own "logind-control" connection, apart from the one the watch listens on.
        QDBusInterface mock("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Mock",
            bus().connect("logind-control"));
        // EmitSignal takes the interface, the signal name, the D-Bus signature "b" and the
        // arguments, each wrapped in a QDBusVariant.
        const QDBusMessage reply = mock.call("EmitSignal", "org.freedesktop.login1.Manager", "PrepareForSleep", "b",
            QVariantList { QVariant::fromValue(QDBusVariant(starting)) });
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
};

TEST_F(LogindSleepWatchTest, WakingUpIsAClockChangeGoingToSleepIsNot)
{
    if (!bus().startMockTemplate("logind", "org.freedesktop.login1"))
        GTEST_SKIP() << "python3-dbusmock is not installed";
    const QDBusConnection connection = bus().connect("pellux");
    LogindSleepWatch watch([&] { return connection; });
    QSignalSpy changes(&watch, &ClockEvents::clockChanged);
    watch.start();
    announceSleep(true);
    // A signal that should not come cannot be waited for, so the test runs the event loop for a
    // fixed 200 ms before checking that nothing arrived.
    QTest::qWait(200);
    EXPECT_TRUE(changes.isEmpty());
    announceSleep(false);
    // Waits up to 5 s for exactly one clock change after waking.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }, 5'000));

    watch.stop();
    // After stop() a wake-up signal must no longer reach the watch; the count stays at one.
    announceSleep(false);
    QTest::qWait(200);
    EXPECT_EQ(changes.size(), 1);
}

} // namespace
