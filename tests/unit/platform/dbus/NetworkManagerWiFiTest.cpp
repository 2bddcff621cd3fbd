/*
 * NetworkManagerWiFi is run against python-dbusmock's networkmanager template on a private system
 * bus, while a separate "control" connection drives the mock. That connection adds devices, access
 * points and replacement methods, and reads the mock's call log through GetMethodCalls. The
 * class's stateChanged, accessPointsListed and joinFinished signals are copied into fixture
 * fields, which the tests poll. startAndList must run before any join, because requestFor looks up
 * access points in `heard`, which it fills. The last test builds the class on a bus that has no
 * NetworkManager and starts the mock later.
 */
#include "platform/dbus/NetworkManagerWiFi.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString nmService = "org.freedesktop.NetworkManager";
const QString mockInterface = "org.freedesktop.DBus.Mock";
const QString managerPath = "/org/freedesktop/NetworkManager";
const QString devicePath = "/org/freedesktop/NetworkManager/Devices/wlan0";
constexpr uint disconnected = 30;
// The security value that AddAccessPoint receives for the secured access points, Home and Office.
constexpr uint wpaPsk = 0x100;

// NetworkManager from python-dbusmock's template on a stand-in system bus: a Wi-Fi device hearing
// three access points, two of them secured.
class NetworkManagerWiFiTest : public PrivateSystemBusTest {
protected:
    void SetUp() override
    {
        PrivateSystemBusTest::SetUp();
        if (IsSkipped())
            return;
        // Both the missing template and a bus that did not start end the test as skipped, not
        // failed.
        if (!bus().startMockTemplate("networkmanager", nmService))
            GTEST_SKIP() << "python3-dbusmock is not installed";
        control = bus().connect("control");
        mock("/org/freedesktop", "AddWiFiDevice", { "wlan0", "wlan0", int(disconnected) });
        // The template's device cannot leave its network; this one does as NetworkManager's does.
        mock(devicePath, "AddMethod",
            { "org.freedesktop.NetworkManager.Device", "Disconnect", "", "",
                "objects['/org/freedesktop'].SetDeviceDisconnected(self.__dbus_object_path__)" });
        addAccessPoint("home", "Home", 70, wpaPsk);
        addAccessPoint("cafe", "Cafe", 90, 0);
        addAccessPoint("office", "Office", 40, wpaPsk);
        // The class gets a factory that opens a connection named "pellux", kept apart from the
        // control connection.
        wifi = std::make_unique<NetworkManagerWiFi>([this] { return bus().connect("pellux"); });
        QObject::connect(wifi.get(), &WiFiInterface::stateChanged, [this](const WiFiInterfaceState& s) { state = s; });
        QObject::connect(wifi.get(), &WiFiInterface::accessPointsListed,
            [this](const QList<WiFiAccessPoint>& aps, const QSet<QByteArray>& saved) {
                heard = aps;
                savedSsids = saved;
            });
        QObject::connect(
            wifi.get(), &WiFiInterface::joinFinished, [this](const QByteArray& ssid, const WiFiJoinResult& result) {
                joins.append({ ssid, result });
            });
    }
    void TearDown() override
    {
        wifi.reset();
        PrivateSystemBusTest::TearDown();
    }

    // A failed call marks the test as failed, but the function still returns
    // reply.arguments().value(0), which is an invalid QVariant after an error.
    QVariant mock(const QString& path, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(nmService, path, mockInterface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = control.call(call);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }
    void addAccessPoint(const QString& name, const QString& ssid, uchar strength, uint security)
    {
        // The bssid ends in the strength number, so Home (strength 70) gets "11:22:33:44:55:70".
        mock("/org/freedesktop", "AddAccessPoint",
            { devicePath, name, ssid, "11:22:33:44:55:" + QString::number(strength), 2u, 2437u, 54000u,
                QVariant::fromValue(strength), security });
    }
    // The arguments of each call of `method` the mock object at `path` has had.
    QList<QVariantList> callsOf(const QString& path, const QString& method)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(nmService, path, mockInterface, "GetMethodCalls");
        call.setArguments({ method });
        const QDBusMessage reply = control.call(call);
        QList<QVariantList> calls;
        // The reply is an array of (timestamp, arguments) structures; the timestamp is read only
        // to step past it.
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qulonglong time;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> arguments;
            list.endStructure();
            calls.append(arguments);
        }
        list.endArray();
        return calls;
    }
    QStringList savedConnections()
    {
        QDBusInterface settings(nmService, managerPath + "/Settings", nmService + ".Settings", control);
        const QDBusReply<QList<QDBusObjectPath>> reply = settings.call("ListConnections");
        QStringList paths;
        for (const QDBusObjectPath& path : reply.value())
            paths.append(path.path());
        return paths;
    }
    // Returns a pointer into `heard`, which stops being valid the next time accessPointsListed
    // replaces the list.
    const WiFiAccessPoint* heardOf(const QByteArray& ssid) const
    {
        for (const WiFiAccessPoint& ap : heard)
            if (ap.ssid == ssid)
                return &ap;
        return nullptr;
    }
    void startAndList()
    {
        wifi->start();
        // Waits for the device to be reported before scanning, since a scan request needs a
        // device.
        ASSERT_TRUE(QTest::qWaitFor([this] { return state.present; }));
        QSignalSpy finished(wifi.get(), &WiFiInterface::scanFinished);
        wifi->requestScan();
        // Waits up to 5 s for the scan to finish, by which time `heard` holds the listing that
        // follows it.
        ASSERT_TRUE(finished.wait(5'000));
    }
    // Requires `ssid` to be in `heard`, because heardOf's result is used without a null check.
    WiFiJoinRequest requestFor(const QByteArray& ssid, std::optional<QString> password = std::nullopt) const
    {
        return { ssid, heardOf(ssid)->id, heardOf(ssid)->isSecure, password };
    }

    // Starts with an empty, unconnected QDBusConnection; SetUp assigns the real control
    // connection.
    QDBusConnection control { QString() };
    std::unique_ptr<NetworkManagerWiFi> wifi;
    WiFiInterfaceState state;
    QList<WiFiAccessPoint> heard;
    QSet<QByteArray> savedSsids;
    QList<QPair<QByteArray, WiFiJoinResult>> joins;
};

TEST_F(NetworkManagerWiFiTest, TheDeviceItsAccessPointsAndAScan)
{
    startAndList();
    EXPECT_TRUE(state.poweredOn);
    EXPECT_FALSE(state.connected);
    ASSERT_EQ(heard.size(), 3);
    ASSERT_TRUE(heardOf("Cafe"));
    EXPECT_EQ(heardOf("Cafe")->strength, 90);
    EXPECT_FALSE(heardOf("Cafe")->isSecure);
    EXPECT_TRUE(heardOf("Home")->isSecure);
    EXPECT_EQ(heardOf("Home")->bssid, "11:22:33:44:55:70");
    // One RequestScan on the device proves that requestScan() reached NetworkManager and did not
    // just re-read the cached list.
    EXPECT_EQ(callsOf(devicePath, "RequestScan").size(), 1);

    addAccessPoint("late", "Late", 20, 0);
    QSignalSpy finished(wifi.get(), &WiFiInterface::scanFinished);
    wifi->requestScan();
    ASSERT_TRUE(finished.wait(5'000));
    EXPECT_TRUE(heardOf("Late"));

    // Turning WirelessEnabled off through the mock must show up as powered off, delivered by a
    // property-change signal.
    mock(managerPath, "UpdateProperties", { nmService, QVariantMap { { "WirelessEnabled", false } } });
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state.poweredOn; }));
}

TEST_F(NetworkManagerWiFiTest, JoiningAWpaNetworkWithAPasswordAddsAndActivatesIt)
{
    startAndList();
    wifi->join(requestFor("Home", QString("hunter22")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !joins.isEmpty(); }));
    EXPECT_EQ(joins[0].first, "Home");
    EXPECT_EQ(joins[0].second.outcome, WiFiJoinResult::Outcome::Joined) << joins[0].second.detail.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return state.connected; }));
    EXPECT_EQ(state.ssid, "Home");
    EXPECT_EQ(state.strength, 70);
    // Runs the loop for another 200 ms to show that a successful join is not undone right after it
    // is reported.
    QTest::qWait(200);
    EXPECT_TRUE(state.connected) << "the joined network stays joined";
    EXPECT_EQ(savedConnections().size(), 1) << "and its connection stays saved";

    const QList<QVariantList> calls = callsOf(managerPath, "AddAndActivateConnection");
    ASSERT_EQ(calls.size(), 1);
    // The first argument of AddAndActivateConnection is the settings map, the second the device
    // path and the third the access point path.
    const auto settings = qdbus_cast<QMap<QString, QVariantMap>>(calls[0].value(0));
    EXPECT_EQ(settings["802-11-wireless-security"]["psk"], "hunter22");
    EXPECT_EQ(settings["802-11-wireless-security"]["key-mgmt"], "wpa-psk");
    EXPECT_EQ(settings["802-11-wireless"]["ssid"].toByteArray(), "Home");
    EXPECT_EQ(calls[0].value(1).value<QDBusObjectPath>().path(), devicePath);
    EXPECT_EQ(calls[0].value(2).value<QDBusObjectPath>().path(), heardOf("Home")->id);

    wifi->disconnectNetwork();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state.connected; }));
    EXPECT_EQ(callsOf(devicePath, "Disconnect").size(), 1);
}

TEST_F(NetworkManagerWiFiTest, ASavedNetworkIsActivatedInsteadOfAddedAgain)
{
    mock("/org/freedesktop", "AddWiFiConnection", { devicePath, "savedoffice", "Office", "wpa-psk" });
    startAndList();
    EXPECT_EQ(savedSsids, QSet<QByteArray> { "Office" });
    // No password is given, and the saved connection exists, so the join must activate it instead
    // of adding a new one.
    wifi->join(requestFor("Office"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !joins.isEmpty(); }));
    EXPECT_TRUE(joins[0].second.succeeded()) << joins[0].second.detail.toStdString();
    const QList<QVariantList> activations = callsOf(managerPath, "ActivateConnection");
    ASSERT_EQ(activations.size(), 1);
    EXPECT_EQ(activations[0].value(0).value<QDBusObjectPath>().path(), managerPath + "/Settings/savedoffice");
    EXPECT_TRUE(callsOf(managerPath, "AddAndActivateConnection").isEmpty());
    EXPECT_EQ(savedConnections().size(), 1);

    // A new password for it goes into the saved connection, which is then activated.
    joins.clear();
    // A join with a password writes it into the saved connection with Update; no second connection
    // is created.
    wifi->join(requestFor("Office", QString("changed-secret")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !joins.isEmpty(); }));
    EXPECT_TRUE(joins[0].second.succeeded());
    const QList<QVariantList> updates = callsOf(managerPath + "/Settings/savedoffice", "Update");
    ASSERT_EQ(updates.size(), 1);
    const auto updated = qdbus_cast<QMap<QString, QVariantMap>>(updates[0].value(0));
    EXPECT_EQ(updated["802-11-wireless-security"]["psk"], "changed-secret");
    EXPECT_EQ(updated["connection"]["id"], "Office") << "the rest of the connection is kept";
    EXPECT_EQ(savedConnections().size(), 1);
}

// Two ways NetworkManager refuses a password: the device fails for want of the right secret, or
// the settings are refused outright (a WPA password must be 8 to 63 characters).
TEST_F(NetworkManagerWiFiTest, ARefusedPasswordEndsTheJoinAndLeavesNoConnectionBehind)
{
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        { "the device fails for want of secrets",
            "conn = objects['/org/freedesktop/NetworkManager/Settings'].SettingsAddConnection(args[0])\n"
            "objects[args[1]].EmitSignal('org.freedesktop.NetworkManager.Device', 'StateChanged', 'uuu',"
            " [dbus.UInt32(120), dbus.UInt32(60), dbus.UInt32(7)])\n"
            "ret = (dbus.ObjectPath(conn), dbus.ObjectPath('/'))" },
        { "the settings are refused",
            "raise dbus.exceptions.DBusException('802-11-wireless-security.psk: property is invalid',"
            " name='org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty')" },
    };
    // Each case replaces AddAndActivateConnection with its own python body. The first adds a
    // connection and then emits a device failure; the second refuses the settings with
    // InvalidProperty.
    startAndList();
    for (const auto& c : cases) {
        // AddMethod takes the interface, the method name, the input signature (settings, device,
        // access point), the output signature (two object paths) and the python code.
        mock(managerPath, "AddMethod", { nmService, "AddAndActivateConnection", "a{sa{sv}}oo", "oo", c.code });
        joins.clear();
        wifi->join(requestFor("Home", QString("wrong")));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !joins.isEmpty(); })) << c.name;
        EXPECT_EQ(joins[0].second.outcome, WiFiJoinResult::Outcome::WrongPassword) << c.name;
        // The connection left behind is removed asynchronously, so this polls the saved list until
        // it is empty.
        EXPECT_TRUE(QTest::qWaitFor([this] { return savedConnections().isEmpty(); })) << c.name;
        EXPECT_FALSE(state.connected) << c.name;
    }
}

TEST_F(NetworkManagerWiFiTest, SsidsArriveAsTheBytesSent)
{
    startAndList();
    QDBusInterface ap(nmService, heardOf("Cafe")->id, "org.freedesktop.DBus.Properties", control);
    // Sets an SSID that holds a byte which is not valid UTF-8 and a newline; it must come back
    // byte for byte, not as decoded text.
    ap.call("Set", "org.freedesktop.NetworkManager.AccessPoint", "Ssid",
        QVariant::fromValue(QDBusVariant(QByteArray("Caf\xe9\n", 5))));
    QSignalSpy finished(wifi.get(), &WiFiInterface::scanFinished);
    wifi->requestScan();
    ASSERT_TRUE(finished.wait(5'000));
    EXPECT_TRUE(heardOf(QByteArray("Caf\xe9\n", 5)));
}

TEST(NetworkManagerWiFiAbsent, WithoutNetworkManagerThereIsNoInterfaceUntilItComes)
{
    PrivateBus bus(PrivateBus::Kind::System);
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon did not start";
    QList<WiFiInterfaceState> states;
    NetworkManagerWiFi wifi([&bus] { return bus.connect("pellux"); });
    QObject::connect(&wifi, &WiFiInterface::stateChanged, [&](const WiFiInterfaceState& s) { states.append(s); });
    wifi.start();
    // No NetworkManager is on the bus, so 300 ms pass without any state being reported.
    QTest::qWait(300);
    EXPECT_TRUE(states.isEmpty()) << "nothing to tell: still no interface";
    QSignalSpy joined(&wifi, &WiFiInterface::joinFinished);
    wifi.join({ "Home", "/ap", true, QString("x") });
    // The count is checked without waiting: with no NetworkManager, join() must report failure
    // before it returns.
    ASSERT_EQ(joined.count(), 1);
    EXPECT_FALSE(joined[0][1].value<WiFiJoinResult>().succeeded());

    if (!bus.startMockTemplate("networkmanager", nmService))
        GTEST_SKIP() << "python3-dbusmock is not installed";
    QDBusConnection control = bus.connect("control");
    QDBusMessage add = QDBusMessage::createMethodCall(nmService, "/org/freedesktop", mockInterface, "AddWiFiDevice");
    add.setArguments({ "wlan0", "wlan0", int(disconnected) });
    control.call(add);
    // Once the mock appears and a device is added, the class must pick it up by itself and report
    // a present device.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty() && states.last().present; }));
}

} // namespace
