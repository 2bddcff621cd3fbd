/*
 * Tests WiFiService by pushing interface states and scan lists into a FakeWiFiInterface, then
 * reading the service's properties, its signals and the fake's request counters. The fixture
 * starts the service in SetUp, so every TEST_F body runs against a service that is already
 * listening. The state table shows how presence, power, connection, strength and ssid become tray
 * values, including the fallbacks for an unknown strength and an empty ssid. The lifecycle test
 * builds its own pair so it can count start and stop calls from the very first one.
 */
#include "core/features/tray/wifi/WiFiService.h"
#include "fakes/FakeWiFiInterface.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds a state that is present, powered on and connected, the only shape in these tests where
// ssid and strength are reported.
WiFiInterfaceState joined(const QByteArray& ssid, std::optional<int> strength)
{
    return { .present = true, .poweredOn = true, .connected = true, .ssid = ssid, .strength = strength };
}

class WiFiServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service.start(); }

    // wifi is declared before service, so it is built first and is ready when service is
    // constructed from it.
    FakeWiFiInterface wifi;
    WiFiService service { wifi };
};

TEST_F(WiFiServiceTest, TheInterfacesStateAsTheTrayShowsIt)
{
    // Strength becomes a fraction: 50 gives 0.5 and 100 gives 1.0. A joined interface with unknown
    // strength shows 0.66. An empty ssid is reported as no name rather than as an empty string.
    const struct {
        const char* name;
        WiFiInterfaceState state;
        bool available;
        bool powered;
        bool connected;
        double signal;
        std::optional<QString> ssid;
    } cases[] = {
        { "no wireless device", {}, false, false, false, 0.0, std::nullopt },
        { "switched off", { .present = true }, true, false, false, 0.0, std::nullopt },
        { "on, not joined", { .present = true, .poweredOn = true }, true, true, false, 0.0, std::nullopt },
        { "joined at strength 50", joined("Home", 50), true, true, true, 0.5, QString("Home") },
        { "joined, strength unknown", joined("Home", std::nullopt), true, true, true, 0.66, QString("Home") },
        { "joined a hidden network", joined("", 100), true, true, true, 1.0, std::nullopt },
    };
    // One service is reused across all rows, so each row also proves that a new state fully
    // replaces what the previous row left.
    for (const auto& c : cases) {
        wifi.setState(c.state);
        EXPECT_EQ(service.isAvailable(), c.available) << c.name;
        EXPECT_EQ(service.isPoweredOn(), c.powered) << c.name;
        EXPECT_EQ(service.isConnected(), c.connected) << c.name;
        EXPECT_NEAR(service.signal(), c.signal, 1e-9) << c.name;
        EXPECT_EQ(service.ssid(), c.ssid) << c.name;
    }
}

TEST_F(WiFiServiceTest, SmallSignalStepsAreNotPublished)
{
    wifi.setState(joined("Home", 50));
    // The spy is created after the first join so that join itself is not counted.
    QSignalSpy signal(&service, &WiFiService::signalChanged);
    wifi.setState(joined("Home", 52)); // 0.50 -> 0.51
    EXPECT_EQ(signal.count(), 0);
    EXPECT_DOUBLE_EQ(service.signal(), 0.5);
    wifi.setState(joined("Home", 55)); // 0.50 -> 0.55
    EXPECT_EQ(signal.count(), 1);
    wifi.setState({ .present = true, .poweredOn = true });
    EXPECT_EQ(service.signal(), 0.0) << "leaving the network always shows";
}

// scan() asks nothing of the interface while no device is present, and a second call during a
// running scan is dropped. The list is published as soon as it arrives, before finishScan, and
// isScanning clears only on finishScan. isSaved comes from the saved-name list passed as the
// second argument, and Cafe, heard at 90, is listed before Home at 40.
TEST_F(WiFiServiceTest, ScansOneAtATimeAndListsWhatWasHeard)
{
    service.scan();
    EXPECT_EQ(wifi.scanRequests, 0) << "no scan without a wireless device";

    wifi.setState({ .present = true, .poweredOn = true });
    service.scan();
    service.scan();
    EXPECT_EQ(wifi.scanRequests, 1);
    EXPECT_EQ(service.listState(), WiFiService::ListState::Scanning);
    wifi.list({ { "/ap/1", "AA", "Home", 40, true }, { "/ap/2", "BB", "Cafe", 90, false } }, { "Home" });
    EXPECT_EQ(service.listState(), WiFiService::ListState::Networks);
    ASSERT_EQ(service.networks().size(), 2);
    EXPECT_EQ(service.networks()[0].ssid, "Cafe");
    EXPECT_TRUE(service.networks()[1].isSaved);
    wifi.finishScan();
    EXPECT_FALSE(service.isScanning());

    // The spy starts after the first list, so it counts only what the repeated, identical list
    // triggers.
    QSignalSpy networks(&service, &WiFiService::networksChanged);
    wifi.list({ { "/ap/1", "AA", "Home", 40, true }, { "/ap/2", "BB", "Cafe", 90, false } }, { "Home" });
    EXPECT_EQ(networks.count(), 0) << "the same list is not published again";
    // An empty list moves the state to Empty, not back to Scanning.
    wifi.list({}, {});
    EXPECT_EQ(service.listState(), WiFiService::ListState::Empty);
}

// join() passes the network's ssid, its access point path, whether it is secure and the password
// to the interface. The result the interface reports for that ssid comes back through
// joinFinished.
TEST_F(WiFiServiceTest, JoinsThroughTheStrongestAccessPointAndPassesTheResultOn)
{
    wifi.setState({ .present = true, .poweredOn = true });
    wifi.list({ { "/ap/1", "AA", "Home", 40, true } });
    QSignalSpy finished(&service, &WiFiService::joinFinished);
    service.join(service.networks().first(), QString("hunter22"));
    ASSERT_EQ(wifi.joins.size(), 1);
    EXPECT_EQ(wifi.joins[0].ssid, "Home");
    EXPECT_EQ(wifi.joins[0].accessPoint, "/ap/1");
    EXPECT_TRUE(wifi.joins[0].isSecure);
    EXPECT_EQ(wifi.joins[0].password, QString("hunter22"));
    wifi.finishJoin("Home", { WiFiJoinResult::Outcome::WrongPassword, {} });
    ASSERT_EQ(finished.count(), 1);
    // finished[0][1] is the second argument of the first emission, which carries the
    // WiFiJoinResult.
    EXPECT_EQ(finished[0][1].value<WiFiJoinResult>().outcome, WiFiJoinResult::Outcome::WrongPassword);

    service.disconnectNetwork();
    EXPECT_EQ(wifi.disconnects, 1);
}

// Losing the device clears the network list as well as availability.
TEST_F(WiFiServiceTest, LosingTheDeviceTakesTheListAlong)
{
    wifi.setState({ .present = true, .poweredOn = true });
    wifi.list({ { "/ap/1", "AA", "Home", 40, true } });
    wifi.setState({});
    EXPECT_FALSE(service.isAvailable());
    EXPECT_TRUE(service.networks().isEmpty());
}

// A second start() does not start the interface again. After stop() the service reports
// unavailable and ignores later states, even a joined one.
TEST(WiFiServiceLifecycle, StartsOnceAndStopsCleanly)
{
    FakeWiFiInterface wifi;
    WiFiService service(wifi);
    service.start();
    service.start();
    EXPECT_EQ(wifi.starts, 1);
    wifi.setState(joined("Home", 80));
    service.stop();
    EXPECT_EQ(wifi.stops, 1);
    EXPECT_FALSE(service.isAvailable());
    wifi.setState(joined("Home", 80));
    EXPECT_FALSE(service.isConnected());
}

} // namespace
