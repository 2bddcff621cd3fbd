/*
 * Exercises the service that turns a status item host's registered items into the list the tray
 * shows, and how a preference turns the host on and off. The fake host records starts, stops and
 * whether it runs, and setItems plays the host reporting a new item list. Passive items are
 * filtered out and host order is kept. shownItemsChanged fires only when the shown list differs.
 */
#include "core/features/tray/statusitems/StatusItemsService.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeStatusItemHost.h"
#include "fakes/FakeUserDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

StatusItem item(const char* id, StatusItemStatus status = StatusItemStatus::Active)
{
    StatusItem item;
    item.id = id;
    item.title = id;
    item.status = status;
    return item;
}

QStringList ids(const QList<StatusItem>& items)
{
    QStringList result;
    for (const StatusItem& item : items)
        result.append(item.id);
    return result;
}

class StatusItemsServiceTest : public ::testing::Test {
protected:
    FakeUserDefaults defaults;
    PreferencesStore prefs { defaults };
    FakeStatusItemHost host;
    StatusItemsService service { host, prefs };
};

TEST_F(StatusItemsServiceTest, ShowsItemsInTheirOrderWithoutPassiveOnes)
{
    service.start();
    EXPECT_TRUE(host.running);
    // The spy is made after start, so it counts only the item changes below.
    QSignalSpy changed(&service, &StatusItemsService::shownItemsChanged);
    host.setItems({ item(":1.4/a"), item(":1.2/b", StatusItemStatus::Passive),
        item(":1.3/c", StatusItemStatus::NeedsAttention) });
    // Passive :1.2/b is left out and the host's order stays, so :1.4/a comes before :1.3/c.
    EXPECT_EQ(ids(service.shownItems()), QStringList({ ":1.4/a", ":1.3/c" }));
    EXPECT_EQ(changed.count(), 1);

    // A change that shows nothing new is not published.
    host.setItems(host.registered);
    EXPECT_EQ(changed.count(), 1);
    // A passive item turning active appears in its place.
    host.setItems({ item(":1.4/a"), item(":1.2/b"), item(":1.3/c") });
    EXPECT_EQ(ids(service.shownItems()), QStringList({ ":1.4/a", ":1.2/b", ":1.3/c" }));
}

TEST_F(StatusItemsServiceTest, TheSettingStartsAndStopsTheHostLive)
{
    prefs.setTrayStatusItemsEnabled(false);
    service.start();
    EXPECT_FALSE(host.running);
    EXPECT_EQ(host.starts, 0);

    prefs.setTrayStatusItemsEnabled(true);
    EXPECT_TRUE(host.running);
    host.setItems({ item(":1.4/a") });
    EXPECT_EQ(service.shownItems().size(), 1);

    prefs.setTrayStatusItemsEnabled(false);
    EXPECT_FALSE(host.running);
    EXPECT_TRUE(service.shownItems().isEmpty());

    // After stop the preference no longer reaches the host.
    service.stop();
    prefs.setTrayStatusItemsEnabled(true);
    EXPECT_FALSE(host.running);
}

TEST_F(StatusItemsServiceTest, OnByDefaultAndStoppedOnce)
{
    EXPECT_TRUE(prefs.trayStatusItemsEnabled());
    service.start();
    service.stop();
    // A second stop must not stop the host again.
    service.stop();
    EXPECT_EQ(host.stops, 1);
}

} // namespace
