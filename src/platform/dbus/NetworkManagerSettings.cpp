/*
 * Builds and edits the settings maps sent to NetworkManager for Wi-Fi connections. keyManagement
 * maps an access point's flags to a key-mgmt value. forNewNetwork and withPassword use that value
 * to decide where putPassword writes the password: wep-key0 with its key type for "none", psk for
 * every other value.
 */
#include "NetworkManagerSettings.h"

#include "core/features/tray/wifi/WiFiSsid.h"

namespace {

const QString wireless = QStringLiteral("802-11-wireless");
const QString wirelessSecurity = QStringLiteral("802-11-wireless-security");
const QString keyManagementKey = QStringLiteral("key-mgmt");

// A WEP key of 5 or 13 characters, or 10 or 26 hexadecimal digits, is the key itself; anything
// else is a passphrase the key is made from.
uint wepKeyType(const QString& password)
{
    static const QList<qsizetype> keyLengths { 5, 10, 13, 26 };
    // Example: "abcde" has 5 characters and gives type 1, a key; "password" has 8 and gives type
    // 2, a passphrase.
    return keyLengths.contains(password.size()) ? 1 : 2;
}

void putPassword(QVariantMap& security, const QString& keyManagement, const QString& password)
{
    security.insert(keyManagementKey, keyManagement);
    // "none" is the value keyManagement returns for WEP.
    if (keyManagement == QLatin1String("none")) {
        security.insert(QStringLiteral("wep-key0"), password);
        security.insert(QStringLiteral("wep-key-type"), wepKeyType(password));
    } else {
        security.insert(QStringLiteral("psk"), password);
    }
}

} // namespace

namespace NetworkManagerSettings {

QString keyManagement(const NM::ApSecurity& security)
{
    const uint keys = security.wpaFlags | security.rsnFlags;
    // The checks run in this order, so an access point that offers both PSK and SAE is joined with
    // wpa-psk.
    if (keys & NM::keyManagementPsk)
        return QStringLiteral("wpa-psk");
    if (keys & NM::keyManagementSae)
        return QStringLiteral("sae");
    if (keys & (NM::keyManagementOwe | NM::keyManagementOweTransition))
        return QStringLiteral("owe");
    if (keys == 0 && (security.flags & NM::apPrivacy))
        return QStringLiteral("none");
    return {};
}

bool needsEnterpriseSignIn(const NM::ApSecurity& security)
{
    // True only for an 802.1X network that offers no PSK, SAE or OWE beside it.
    return keyManagement(security).isEmpty() && ((security.wpaFlags | security.rsnFlags) & NM::keyManagement8021x);
}

ConnectionSettings forNewNetwork(
    const QByteArray& ssid, const NM::ApSecurity& security, const std::optional<QString>& password)
{
    ConnectionSettings settings;
    settings[QStringLiteral("connection")] = {
        { QStringLiteral("type"), wireless },
        { QStringLiteral("id"), WiFiSsid::displayText(ssid) },
    };
    settings[wireless]
        = { { QStringLiteral("ssid"), ssid }, { QStringLiteral("mode"), QStringLiteral("infrastructure") } };
    const QString keys = keyManagement(security);
    // OWE gets its key-mgmt but no password, and a password passed anyway is ignored. An open
    // network, or a secured one given no password, gets no security setting at all.
    if (keys == QLatin1String("owe"))
        settings[wirelessSecurity] = { { keyManagementKey, keys } };
    else if (!keys.isEmpty() && password)
        putPassword(settings[wirelessSecurity], keys, *password);
    return settings;
}

ConnectionSettings withPassword(ConnectionSettings saved, const NM::ApSecurity& security, const QString& password)
{
    QVariantMap& existing = saved[wirelessSecurity];
    const QString keys = existing.value(keyManagementKey).toString();
    // A saved key-mgmt is kept when present; for example, a saved sae connection stays sae even if
    // the access point now also offers PSK.
    putPassword(existing, keys.isEmpty() ? keyManagement(security) : keys, password);
    return saved;
}

QByteArray wifiSsid(const ConnectionSettings& settings)
{
    // A connection that is not of the wireless type gives an empty SSID, which callers skip.
    if (settings.value(QStringLiteral("connection")).value(QStringLiteral("type")).toString() != wireless)
        return {};
    return settings.value(wireless).value(QStringLiteral("ssid")).toByteArray();
}

} // namespace NetworkManagerSettings
