#include "support/PrivateBus.h"

#include <QDBusInterface>
#include <QDBusReply>

#include <gtest/gtest.h>

namespace {

// The backends of system services are tested against python-dbusmock templates on a private
// daemon that stands in for the system bus.
TEST_F(PrivateSystemBusTest, MockTemplateAnswersOnTheStandInSystemBus)
{
    if (!bus().startMockTemplate("upower", "org.freedesktop.UPower", R"({"OnBattery": true})"))
        GTEST_SKIP() << "python3-dbusmock is not installed";
    QDBusConnection client = bus().connect("client");
    QDBusInterface upower("org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.UPower", client);
    EXPECT_EQ(upower.property("OnBattery"), QVariant(true));
}

TEST_F(PrivateBusTest, ConnectionsLeaveTheBusWhenToldTo)
{
    QDBusConnection app = bus().connect("app");
    ASSERT_TRUE(app.isConnected());
    const QString name = app.baseService();
    ASSERT_EQ(bus().owner(name), name);
    bus().disconnect(app);
    EXPECT_FALSE(app.isConnected());
    EXPECT_TRUE(bus().owner(name).isEmpty());
}

} // namespace
