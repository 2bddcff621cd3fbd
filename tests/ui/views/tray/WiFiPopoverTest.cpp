/*
 * Tests the Wi-Fi flyout content and tray item over the real WiFiService and a scripted
 * FakeWiFiInterface. The fixture starts the service, reports a connection to Home, shows the
 * popover, then delivers four access points with Lab named in the second list argument. Lab later
 * joins without a password although it is secured, so that argument marks saved networks. Helpers
 * find a row by SSID and reach its network button, password field and join button by object name.
 * The fake records each join and ends it only on finishJoin, so every test decides when and how an
 * attempt ends.
 */
#include "ui/views/tray/WiFiPopover.h"
#include "core/features/tray/wifi/WiFiService.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeUserDefaults.h"
#include "fakes/FakeWiFiInterface.h"
#include "ui/views/tray/WiFiNetworkRow.h"
#include "ui/views/tray/WiFiView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The flyout's content over the real service and a scripted interface hearing three networks.
class WiFiPopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.start();
        // The connected state on Home is in place before the popover is built and shown.
        wifi.setState({ .present = true, .poweredOn = true, .connected = true, .ssid = "Home", .strength = 80 });
        popover = std::make_unique<WiFiPopover>(service);
        popover->show();
        // The fifth field is true for Home, Office and Lab and false for Cafe. Only Cafe joins
        // without being saved and without a password, so the flag marks secured networks.
        wifi.list({ { "/ap/home", "AA", "Home", 80, true }, { "/ap/cafe", "BB", "Cafe", 60, false },
                      { "/ap/office", "CC", "Office", 30, true }, { "/ap/lab", "DD", "Lab", 20, true } },
            { "Lab" });
    }

    // Returns nullptr for an SSID not listed. click, password and join dereference the result
    // without a check, so they need a listed SSID.
    WiFiNetworkRow* row(const QString& ssid) const
    {
        for (WiFiNetworkRow* r : popover->rows())
            if (r->network().ssid == ssid)
                return r;
        return nullptr;
    }
    void click(const QString& ssid) { QTest::mouseClick(row(ssid)->findChild<WiFiNetworkButton*>(), Qt::LeftButton); }
    QLineEdit* password(const QString& ssid) const { return row(ssid)->findChild<QLineEdit*>("password"); }
    QPushButton* join(const QString& ssid) const { return row(ssid)->findChild<QPushButton*>("join"); }

    FakeWiFiInterface wifi;
    WiFiService service { wifi };
    std::unique_ptr<WiFiPopover> popover;
};

TEST_F(WiFiPopoverTest, ShowingItScansAndListsTheNetworksStrongestFirst)
{
    // Showing the popover triggers exactly one scan. The rows are sorted by strength: 80, 60, 30,
    // 20.
    EXPECT_EQ(wifi.scanRequests, 1);
    QStringList order;
    for (const WiFiNetworkRow* r : popover->rows())
        order.append(r->network().ssid);
    EXPECT_EQ(order, (QStringList { "Home", "Cafe", "Office", "Lab" }));
    // The disconnect button is visible because the state says connected, and clicking it sends one
    // disconnect.
    EXPECT_TRUE(popover->findChild<QPushButton*>("disconnect")->isVisible());
    QTest::mouseClick(popover->findChild<QPushButton*>("disconnect"), Qt::LeftButton);
    EXPECT_EQ(wifi.disconnects, 1);
}

TEST_F(WiFiPopoverTest, OpenAndSavedNetworksJoinAtOnceOthersAskForTheirPassword)
{
    click("Cafe");
    ASSERT_EQ(wifi.joins.size(), 1);
    // An open network joins with no password at all, which is nullopt rather than an empty string.
    EXPECT_EQ(wifi.joins[0].password, std::nullopt);
    wifi.finishJoin("Cafe", { WiFiJoinResult::Outcome::Joined, {} });

    // Lab is secured but saved, so it also joins at once.
    click("Lab");
    ASSERT_EQ(wifi.joins.size(), 2);
    EXPECT_EQ(wifi.joins[1].ssid, "Lab");
    wifi.finishJoin("Lab", { WiFiJoinResult::Outcome::Joined, {} });

    click("Office");
    // Office is secured and unsaved, so the click opens a password form instead of joining, and
    // the join count stays at 2.
    EXPECT_EQ(wifi.joins.size(), 2);
    ASSERT_TRUE(row("Office")->isPasswordShown());
    EXPECT_FALSE(join("Office")->isEnabled()) << "nothing typed yet";
    click("Office");
    EXPECT_FALSE(row("Office")->isPasswordShown()) << "a second click closes the form";
}

TEST_F(WiFiPopoverTest, JoiningWithAPasswordAndARefusalThatKeepsTheForm)
{
    click("Office");
    QTest::keyClicks(password("Office"), "wrong-pass");
    ASSERT_TRUE(join("Office")->isEnabled());
    // Return in the field submits the same way as the join button. The join goes to the access
    // point's path, and join stays disabled while the attempt runs.
    QTest::keyClick(password("Office"), Qt::Key_Return);
    ASSERT_EQ(wifi.joins.size(), 1);
    EXPECT_EQ(wifi.joins[0].password, QString("wrong-pass"));
    EXPECT_EQ(wifi.joins[0].accessPoint, "/ap/office");
    EXPECT_FALSE(join("Office")->isEnabled()) << "no second join while one runs";

    // A refused password keeps the form, the typed text and a message, and enables join again.
    wifi.finishJoin("Office", { WiFiJoinResult::Outcome::WrongPassword, {} });
    EXPECT_TRUE(row("Office")->isPasswordShown());
    EXPECT_EQ(row("Office")->message(), "The password was not accepted.");
    EXPECT_EQ(password("Office")->text(), "wrong-pass") << "to be corrected, not typed again";
    EXPECT_TRUE(join("Office")->isEnabled());

    // A scan in between keeps the form and what is typed in it.
    wifi.list({ { "/ap/office", "CC", "Office", 50, true } });
    EXPECT_TRUE(row("Office")->isPasswordShown());
    EXPECT_EQ(password("Office")->text(), "wrong-pass");

    password("Office")->setText("right-pass");
    QTest::mouseClick(join("Office"), Qt::LeftButton);
    ASSERT_EQ(wifi.joins.size(), 2);
    wifi.finishJoin("Office", { WiFiJoinResult::Outcome::Joined, {} });
    // Success closes the form and clears the row's message.
    EXPECT_FALSE(row("Office")->isPasswordShown());
    EXPECT_TRUE(row("Office")->message().isEmpty());
}

TEST_F(WiFiPopoverTest, ASavedNetworkWhosePasswordChangedAsksForTheNewOne)
{
    click("Lab");
    // A saved network refused for its password falls back to the form, and the next attempt
    // carries the newly typed password.
    wifi.finishJoin("Lab", { WiFiJoinResult::Outcome::WrongPassword, {} });
    ASSERT_TRUE(row("Lab")->isPasswordShown());
    QTest::keyClicks(password("Lab"), "new-secret");
    QTest::keyClick(password("Lab"), Qt::Key_Return);
    ASSERT_EQ(wifi.joins.size(), 2);
    EXPECT_EQ(wifi.joins[1].password, QString("new-secret"));
}

TEST_F(WiFiPopoverTest, OtherFailuresAreToldBelowTheNetwork)
{
    click("Cafe");
    // A plain failure shows its detail after a fixed prefix and opens no form.
    wifi.finishJoin("Cafe", { WiFiJoinResult::Outcome::Failed, "No DHCP answer" });
    EXPECT_EQ(row("Cafe")->message(), "Could not join: No DHCP answer");
    EXPECT_FALSE(row("Cafe")->isPasswordShown());
}

TEST_F(WiFiPopoverTest, AnEmptyListSaysWhy)
{
    // An empty list reads as scanning until finishScan ends the scan. The same empty list then
    // reads as nothing found.
    wifi.list({});
    EXPECT_EQ(popover->listMessage(), "Scanning…");
    wifi.finishScan();
    EXPECT_EQ(popover->listMessage(), "No networks found");
}

} // namespace

namespace {

// Takes the popover's height hint with no networks, then lets three arrive and resizes the popover
// to its new hint. The scroll viewport must then be at least as tall as the span from the first
// row's top to the last row's bottom.
TEST(WiFiPopoverSize, TheListGrowsWithNetworksHeardAfterItOpened)
{
    FakeWiFiInterface wifi;
    WiFiService service(wifi);
    service.start();
    wifi.setState({ .present = true, .poweredOn = true });
    WiFiPopover popover(service);
    popover.show();
    // processEvents lets queued layout work run before each size is read.
    QCoreApplication::processEvents();
    const int empty = popover.sizeHint().height();
    wifi.list(
        { { "/ap/1", "A", "One", 80, true }, { "/ap/2", "B", "Two", 60, false }, { "/ap/3", "C", "Three", 30, true } });
    QCoreApplication::processEvents();
    const QList<WiFiNetworkRow*> rows = popover.rows();
    ASSERT_EQ(rows.size(), 3);
    const int rowsHeight = rows.last()->geometry().bottom() - rows.first()->geometry().top();
    popover.resize(popover.sizeHint());
    QCoreApplication::processEvents();
    const auto* scroll = popover.findChild<QScrollArea*>();
    EXPECT_GT(popover.sizeHint().height(), empty);
    EXPECT_GE(scroll->viewport()->height(), rowsHeight) << "three rows fit without scrolling";
}

} // namespace

namespace {

TEST(WiFiView, TheSymbolFollowsTheInterfaceAndTheNameIsShownAsItIs)
{
    FakeWiFiInterface wifi;
    WiFiService service(wifi);
    service.start();
    FakeUserDefaults defaults;
    PreferencesStore prefs(defaults);
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    FlyoutEnvironment environment;
    environment.windowing = &windowing;
    environment.clickWatch = &clickWatch;
    WiFiView item(service, prefs, [&] { return environment; });

    // With no state yet the symbol is wifi.slash. Powered but unconnected gives the exclamation
    // symbol, and a connection at strength 30 gives wifi.signal.ok.
    EXPECT_EQ(item.symbol(), "wifi.slash");
    wifi.setState({ .present = true, .poweredOn = true });
    EXPECT_EQ(item.symbol(), "wifi.exclamationmark");
    EXPECT_TRUE(item.toolTip().contains("Not connected"));
    wifi.setState({ .present = true, .poweredOn = true, .connected = true, .ssid = "<b>Lab</b> & co", .strength = 30 });
    EXPECT_EQ(item.symbol(), "wifi.signal.ok");
    QTextDocument shown;
    // The tooltip is parsed as HTML. Getting the SSID back verbatim as plain text means its angle
    // brackets and ampersand were escaped rather than rendered.
    shown.setHtml(item.toolTip());
    EXPECT_EQ(shown.toPlainText(), "<b>Lab</b> & co") << "markup from the air is text";
}

} // namespace
