/*
 * NetworkManagerObjects is fed interface property maps through add, update and remove, in the form
 * an object manager reports them, and its state() and accessPoints() are read back. The fixture
 * builds a manager with Wi-Fi enabled, a wireless device that hears two access points and has
 * joined the first, and those two access points. Each test then changes properties or objects and
 * checks the derived state. The free tests cover the pure helpers in NM and
 * NetworkManagerSettings: classifying an access point's security flags, and building or updating
 * connection settings maps.
 */
#include "platform/dbus/NetworkManagerNames.h"
#include "platform/dbus/NetworkManagerObjects.h"
#include "platform/dbus/NetworkManagerSettings.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace {

const QString device = "/org/freedesktop/NetworkManager/Devices/wlan0";
const QString apHome = "/org/freedesktop/NetworkManager/AccessPoint/1";
const QString apCafe = "/org/freedesktop/NetworkManager/AccessPoint/2";
const QString active = "/org/freedesktop/NetworkManager/ActiveConnection/0";

// NetworkManager as its object manager describes it: Wi-Fi on, a wireless device hearing two
// access points, joined to the first.
class NetworkManagerObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        objects.add(NM::managerPath,
            { { NM::managerInterface, { { "WirelessEnabled", true }, { "WirelessHardwareEnabled", true } } } });
        // A device State of 100 reads as connected in these tests, and 30 below as not connected;
        // the device names both its active connection and its joined access point.
        objects.add(device,
            { { NM::deviceInterface,
                  { { "State", 100u }, { "ActiveConnection", QVariant::fromValue(QDBusObjectPath(active)) } } },
                { NM::wirelessInterface,
                    { { "AccessPoints", QStringList { apHome, apCafe } },
                        { "ActiveAccessPoint", QVariant::fromValue(QDBusObjectPath(apHome)) } } } });
        objects.add(apHome, { { NM::accessPointInterface, accessPoint("Home", 70, NM::keyManagementPsk) } });
        objects.add(apCafe, { { NM::accessPointInterface, accessPoint("Cafe", 30, 0) } });
    }

    // Flags gets apPrivacy only when rsn is non-zero. HwAddress is "AA:" followed by the SSID,
    // which gives the bssid "AA:Home" checked below.
    static QVariantMap accessPoint(const QByteArray& ssid, uchar strength, uint rsn)
    {
        return { { "Ssid", ssid }, { "Strength", QVariant::fromValue(strength) }, { "HwAddress", "AA:" + ssid },
            { "Flags", rsn ? NM::apPrivacy : 0u }, { "WpaFlags", 0u }, { "RsnFlags", rsn } };
    }

    NetworkManagerObjects objects;
};

TEST_F(NetworkManagerObjectsTest, TheStateOfTheWirelessDevice)
{
    WiFiInterfaceState state = objects.state();
    EXPECT_TRUE(state.present);
    EXPECT_TRUE(state.poweredOn);
    EXPECT_TRUE(state.connected);
    EXPECT_EQ(state.ssid, "Home");
    EXPECT_EQ(state.strength, 70);

    // update() merges just the properties given, and the reported strength follows the joined
    // access point.
    objects.update(apHome, NM::accessPointInterface, { { "Strength", QVariant::fromValue(uchar(40)) } });
    EXPECT_EQ(objects.state().strength, 40);

    // With the device no longer connected, the SSID is cleared as well, even though
    // ActiveAccessPoint still names the Home access point.
    objects.update(device, NM::deviceInterface, { { "State", 30u } });
    EXPECT_FALSE(objects.state().connected);
    EXPECT_TRUE(objects.state().ssid.isEmpty());

    // Only the hardware switch changes here; WirelessEnabled is still true, but the radio must
    // still read as off.
    objects.update(NM::managerPath, NM::managerInterface, { { "WirelessHardwareEnabled", false } });
    EXPECT_FALSE(objects.state().poweredOn) << "a radio switched off by hand is off";
}

TEST_F(NetworkManagerObjectsTest, TheJoinedAccessPointFromTheActiveConnectionWhenTheDeviceDoesNotSay)
{
    // "/" is the object path D-Bus uses for no object, so the device now names no joined access
    // point.
    objects.update(
        device, NM::wirelessInterface, { { "ActiveAccessPoint", QVariant::fromValue(QDBusObjectPath("/")) } });
    EXPECT_FALSE(objects.state().connected) << "no access point named yet";
    objects.add(active,
        { { NM::activeConnectionInterface, { { "SpecificObject", QVariant::fromValue(QDBusObjectPath(apCafe)) } } } });
    EXPECT_EQ(objects.activeAccessPoint(), apCafe);
    EXPECT_EQ(objects.state().ssid, "Cafe");
}

TEST_F(NetworkManagerObjectsTest, AccessPointsComeAndGoWithTheirObjects)
{
    QList<WiFiAccessPoint> heard = objects.accessPoints();
    ASSERT_EQ(heard.size(), 2);
    EXPECT_EQ(heard[0].id, apHome);
    EXPECT_EQ(heard[0].bssid, "AA:Home");
    EXPECT_TRUE(heard[0].isSecure);
    EXPECT_FALSE(heard[1].isSecure);

    // The device still lists apCafe, but an access point whose object is gone is left out.
    objects.remove(apCafe, { NM::accessPointInterface });
    EXPECT_EQ(objects.accessPoints().size(), 1) << "listed by the device but gone";
    // Removing both of the device's interfaces removes the device itself, and the access points it
    // listed go with it.
    objects.remove(device, { NM::deviceInterface, NM::wirelessInterface });
    EXPECT_FALSE(objects.state().present);
    EXPECT_TRUE(objects.accessPoints().isEmpty());
}

TEST_F(NetworkManagerObjectsTest, ValuesOfOtherInterfacesAndUnknownObjectsAreNotKept)
{
    objects.add("/org/freedesktop/NetworkManager/IP4Config/1",
        { { "org.freedesktop.NetworkManager.IP4Config", { { "Gateway", "10.0.0.1" } } } });
    // Properties of an interface the class does not track are not stored, so reading one back
    // gives an invalid QVariant.
    EXPECT_FALSE(objects
                     .property("/org/freedesktop/NetworkManager/IP4Config/1",
                         "org.freedesktop.NetworkManager.IP4Config", "Gateway")
                     .isValid());
    // An update for a path that was never added does not create that object.
    objects.update("/unknown", NM::accessPointInterface, { { "Strength", 9 } });
    EXPECT_FALSE(objects.property("/unknown", NM::accessPointInterface, "Strength").isValid());
}

TEST(NetworkManagerSecurity, WhatAnAccessPointAsksFor)
{
    const struct {
        const char* name;
        NM::ApSecurity security;
        bool asksForPassword;
        const char* keyManagement;
        bool enterprise;
    } cases[] = {
        { "open", { 0, 0, 0 }, false, "", false },
        { "WPA2 personal", { NM::apPrivacy, 0, NM::keyManagementPsk | 0x88 }, true, "wpa-psk", false },
        { "WPA personal", { NM::apPrivacy, NM::keyManagementPsk | 0x44, 0 }, true, "wpa-psk", false },
        { "WPA3 personal", { NM::apPrivacy, 0, NM::keyManagementSae | 0x88 }, true, "sae", false },
        { "WPA2/WPA3 transition", { NM::apPrivacy, 0, NM::keyManagementPsk | NM::keyManagementSae }, true, "wpa-psk",
            false },
        { "WEP", { NM::apPrivacy, 0, 0 }, true, "none", false },
        { "enhanced open", { 0, 0, NM::keyManagementOwe | 0x88 }, false, "owe", false },
        { "enterprise", { NM::apPrivacy, 0, NM::keyManagement8021x | 0x88 }, true, "", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NM::asksForPassword(c.security), c.asksForPassword) << c.name;
        EXPECT_EQ(NetworkManagerSettings::keyManagement(c.security), c.keyManagement) << c.name;
        EXPECT_EQ(NetworkManagerSettings::needsEnterpriseSignIn(c.security), c.enterprise) << c.name;
    }
}

TEST(NetworkManagerSettings, ANewNetworkCarriesItsNameAndPassword)
{
    const NM::ApSecurity wpa2 { NM::apPrivacy, 0, NM::keyManagementPsk };
    ConnectionSettings settings = NetworkManagerSettings::forNewNetwork("Home", wpa2, QString("hunter22"));
    // The SSID is stored as bytes, so it is compared with toByteArray().
    EXPECT_EQ(settings["802-11-wireless"]["ssid"].toByteArray(), "Home");
    EXPECT_EQ(settings["connection"]["type"], "802-11-wireless");
    EXPECT_EQ(settings["802-11-wireless-security"]["key-mgmt"], "wpa-psk");
    EXPECT_EQ(settings["802-11-wireless-security"]["psk"], "hunter22");
    EXPECT_EQ(NetworkManagerSettings::wifiSsid(settings), "Home");

    // Without a password and with no security flags, no security section is written at all.
    settings = NetworkManagerSettings::forNewNetwork("Cafe", {}, std::nullopt);
    EXPECT_FALSE(settings.contains("802-11-wireless-security"));

    // With WEP the password goes into wep-key0, and wep-key-type is set to 1.
    settings = NetworkManagerSettings::forNewNetwork("Old", { NM::apPrivacy, 0, 0 }, QString("abcde"));
    EXPECT_EQ(settings["802-11-wireless-security"]["wep-key0"], "abcde");
    EXPECT_EQ(settings["802-11-wireless-security"]["wep-key-type"], 1u);
}

TEST(NetworkManagerSettings, ASavedConnectionTakesANewPasswordAndKeepsTheRest)
{
    ConnectionSettings saved;
    saved["connection"] = { { "type", "802-11-wireless" }, { "id", "Home" }, { "uuid", "1234" } };
    saved["802-11-wireless"] = { { "ssid", QByteArray("Home") } };
    saved["802-11-wireless-security"] = { { "key-mgmt", "sae" } };
    saved["ipv4"] = { { "method", "manual" } };
    // The access point advertises PSK here, but the saved connection's own SAE must survive the
    // password change.
    const ConnectionSettings updated
        = NetworkManagerSettings::withPassword(saved, { NM::apPrivacy, 0, NM::keyManagementPsk }, "new-secret");
    EXPECT_EQ(updated["802-11-wireless-security"]["key-mgmt"], "sae") << "its own key management stays";
    EXPECT_EQ(updated["802-11-wireless-security"]["psk"], "new-secret");
    EXPECT_EQ(updated["ipv4"]["method"], "manual");
    EXPECT_EQ(updated["connection"]["uuid"], "1234");

    ConnectionSettings wired;
    wired["connection"] = { { "type", "802-3-ethernet" } };
    // A connection that is not Wi-Fi has no SSID, so an empty one is returned.
    EXPECT_TRUE(NetworkManagerSettings::wifiSsid(wired).isEmpty());
}

} // namespace
