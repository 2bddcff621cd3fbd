#pragma once

#include <QString>

// NetworkManager's D-Bus names and the few numbers of its API the Wi-Fi item reads.
namespace NM {

inline const QString service = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString rootPath = QStringLiteral("/org/freedesktop");
inline const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString settingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
inline const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString settingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
inline const QString connectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
inline const QString deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
inline const QString wirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
inline const QString accessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
inline const QString activeConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString objectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// NMDeviceState
constexpr uint deviceActivated = 100;
constexpr uint deviceFailed = 120;
// NMActiveConnectionState
constexpr uint activeConnectionActivated = 2;
constexpr uint activeConnectionDeactivated = 4;
// NMDeviceStateReason: the secrets were refused, or the supplicant gave up on them.
constexpr uint reasonNoSecrets = 7;
constexpr uint reasonSupplicantDisconnect = 8;
// NMActiveConnectionStateReason
constexpr uint activeReasonNoSecrets = 9;
constexpr uint activeReasonLoginFailed = 10;

// NM80211ApFlags and NM80211ApSecurityFlags
constexpr uint apPrivacy = 0x1;
constexpr uint keyManagementPsk = 0x100;
constexpr uint keyManagement8021x = 0x200;
constexpr uint keyManagementSae = 0x400;
constexpr uint keyManagementOwe = 0x800;
constexpr uint keyManagementOweTransition = 0x1000;

// What an access point says of its security: NM80211ApFlags and the WPA and RSN flags.
struct ApSecurity {
    uint flags = 0;
    uint wpaFlags = 0;
    uint rsnFlags = 0;
};

// A password is asked for everything but open networks and enhanced-open (OWE) ones.
bool asksForPassword(const ApSecurity& security);

} // namespace NM
