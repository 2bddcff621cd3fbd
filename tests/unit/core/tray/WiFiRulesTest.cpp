/*
 * Tests the Wi-Fi tray rules that take raw scan data to what the user sees. Strength from 0 to 100
 * maps linearly to an RSSI from -90 to -30, and RSSI maps back to a signal fraction from 0 to 1,
 * both clamped. The icon picks a symbol from that fraction. SSIDs arrive as raw bytes, so they are
 * checked for being hidden and turned into display text. WiFiNetworkList::build groups access
 * points by those bytes into one row each, sorted by RSSI.
 */
#include "core/features/tray/wifi/WiFiIcon.h"
#include "core/features/tray/wifi/WiFiNetworkList.h"
#include "core/features/tray/wifi/WiFiSignal.h"
#include "core/features/tray/wifi/WiFiSsid.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(WiFiSignal, StrengthRssiAndSignalAreTiedTogether)
{
    const struct {
        int strength;
        int rssi;
        double signal;
    } cases[] = {
        { 0, -90, 0.0 },
        { 50, -60, 0.5 },
        { 100, -30, 1.0 },
        { 75, -45, 0.75 },
        { -5, -90, 0.0 },
        { 130, -30, 1.0 },
    };
    for (const auto& c : cases) {
        // rssiFromStrength is -90 plus 0.6 per strength point: 75 gives -90 + 45 = -45, and -5 and
        // 130 clamp to the ends.
        EXPECT_EQ(WiFiSignal::rssiFromStrength(c.strength), c.rssi) << c.strength;
        // fromRssi spreads -90 to -30 over 0 to 1, so -60 gives (-60 + 90) / 60 = 0.5.
        EXPECT_DOUBLE_EQ(WiFiSignal::fromRssi(c.rssi), c.signal) << c.strength;
    }
    EXPECT_DOUBLE_EQ(WiFiSignal::fromRssi(-100), 0.0);
    EXPECT_DOUBLE_EQ(WiFiSignal::fromRssi(-20), 1.0);
}

TEST(WiFiIcon, SymbolAndTooltipOfTheTrayItem)
{
    const struct {
        bool powered;
        bool connected;
        double signal;
        std::optional<QString> ssid;
        const char* symbol;
        const char* tooltip;
    } cases[] = {
        { false, false, 0.0, std::nullopt, "wifi.slash", "Wi-Fi off" },
        { true, false, 0.0, std::nullopt, "wifi.exclamationmark", "Not connected" },
        { true, true, 0.0, QString("Home"), "wifi.signal.weak", "Home" },
        { true, true, 0.24, QString("Home"), "wifi.signal.weak", "Home" },
        { true, true, 0.25, QString("Home"), "wifi.signal.ok", "Home" },
        { true, true, 0.5, QString("Home"), "wifi.signal.good", "Home" },
        { true, true, 0.75, std::nullopt, "wifi.signal.excellent", "Wi-Fi" },
        { true, true, 1.0, QString("Home"), "wifi.signal.excellent", "Home" },
    };
    // A signal below 0.25 is weak, below 0.5 ok and below 0.75 good, with excellent from 0.75 up.
    // Without an SSID the tooltip falls back to Wi-Fi.
    for (const auto& c : cases) {
        EXPECT_EQ(WiFiIcon::symbol(c.powered, c.connected, c.signal), c.symbol) << c.signal;
        EXPECT_EQ(WiFiIcon::tooltip(c.powered, c.connected, c.ssid), c.tooltip) << c.signal;
    }
}

TEST(WiFiSsid, NamesFromTheAirAreShownSafely)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool hidden;
        QString shown;
    } cases[] = {
        { "plain", "Cafe", false, "Cafe" },
        { "UTF-8", "Caf\xc3\xa9 \xe2\x98\x95", false, QString::fromUtf8("Café ☕") },
        { "Latin-1 is not UTF-8", "Caf\xe9", false, QString("Caf") + QChar(0xFFFD) },
        { "a line break", "two\nlines", false, QString("two") + QChar(0xFFFD) + "lines" },
        { "a direction override",
            "abc\xe2\x80\xae"
            "def",
            false, QString("abc") + QChar(0xFFFD) + "def" },
        { "empty", "", true, "" },
        { "zero bytes", QByteArray(6, '\0'), true, QString(6, QChar(0xFFFD)) },
    };
    // Bytes that are not valid UTF-8, line breaks and direction overrides each become a
    // replacement character. Empty and all-zero names count as hidden, so their display text is
    // not checked.
    for (const auto& c : cases) {
        EXPECT_EQ(WiFiSsid::isHidden(c.bytes), c.hidden) << c.name;
        if (!c.hidden) {
            EXPECT_EQ(WiFiSsid::displayText(c.bytes), c.shown) << c.name;
        }
    }
}

WiFiAccessPoint ap(const QByteArray& ssid, int strength, const QString& bssid = {}, bool secure = true)
{
    // The counter is never reset, so each access point made across all tests gets its own path.
    static int serial = 0;
    return { QStringLiteral("/ap/%1").arg(++serial), bssid, ssid, strength, secure };
}

QString describe(const QList<WiFiNetwork>& networks)
{
    QStringList rows;
    for (const WiFiNetwork& n : networks)
        rows.append(QStringLiteral("%1@%2").arg(n.ssid).arg(n.rssi));
    return rows.join(' ');
}

TEST(WiFiNetworkList, OneRowPerNameStrongestFirstHiddenLeftOut)
{
    const struct {
        const char* name;
        QList<WiFiAccessPoint> heard;
        const char* rows;
    } cases[] = {
        { "strongest first", { ap("A", 20), ap("B", 80), ap("C", 50) }, "B@-42 C@-60 A@-78" },
        { "the stronger access point of a name wins", { ap("A", 33), ap("A", 67) }, "A@-50" },
        { "of equal strength the first heard stays", { ap("A", 50, "first"), ap("A", 50, "second") }, "A@-60" },
        { "equal strengths keep the order heard", { ap("B", 50), ap("A", 50), ap("C", 50) }, "B@-60 A@-60 C@-60" },
        { "hidden networks are never listed", { ap("", 90), ap(QByteArray(4, '\0'), 90), ap("A", 10) }, "A@-84" },
        { "names alike on screen but not on the air stay apart", { ap("Caf\xe9", 40), ap("Caf\xe8", 60) },
            "Caf\xef\xbf\xbd@-54 Caf\xef\xbf\xbd@-66" },
        { "nothing heard", {}, "" },
    };
    // Strength 20 gives -90 + 12 = -78, and 67 gives -49.8, listed as -50. The two Caf names
    // display alike yet stay two rows, because grouping uses the raw bytes.
    for (const auto& c : cases)
        EXPECT_EQ(describe(WiFiNetworkList::build(c.heard, {})), QString::fromUtf8(c.rows)) << c.name;

    // With equal strength the first access point heard supplies the row, so its BSSID is the id.
    const QList<WiFiNetwork> kept = WiFiNetworkList::build({ ap("A", 50, "first"), ap("A", 50, "second") }, {});
    EXPECT_EQ(kept.first().id, "first");
}

TEST(WiFiNetworkList, RowsCarryWhatAJoinNeeds)
{
    const WiFiAccessPoint open = ap("Open", 70, "AA:BB", false);
    const WiFiAccessPoint noBssid = ap("Home", 40);
    // The second argument lists saved SSIDs, which is what sets isSaved.
    const QList<WiFiNetwork> rows = WiFiNetworkList::build({ open, noBssid }, { "Home" });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, "AA:BB");
    // accessPoint carries the path that ap gave the access point, while id is its BSSID.
    EXPECT_EQ(rows[0].accessPoint, open.id);
    EXPECT_FALSE(rows[0].isSecure);
    EXPECT_FALSE(rows[0].isSaved);
    EXPECT_EQ(rows[1].id, "Home") << "without a BSSID the name is the id";
    EXPECT_EQ(rows[1].ssidBytes, "Home");
    EXPECT_TRUE(rows[1].isSecure);
    EXPECT_TRUE(rows[1].isSaved);
}

} // namespace
