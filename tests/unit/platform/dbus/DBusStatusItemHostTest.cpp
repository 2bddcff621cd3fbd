/*
 * These tests run a DBusStatusItemHost on a private session bus against python3 status-icon
 * clients, each a Client whose stdout lines pile up in `said` and whose stdin takes one command
 * per line. Each test calls host().start() before starting clients, then polls the host's items
 * and menu signals through waitUntil, which keeps the Qt event loop running so bus replies and
 * process output are delivered while it waits. The fixture writes one red 32×32 PNG into a
 * temporary folder and connects menuArrived and menuFailed to the `menu`, `menuArrivals` and
 * `menuFailures` fields that the tests check. On teardown the clients are stopped before the host
 * is destroyed, and both go before the bus.
 */
#include "platform/dbus/DBusStatusItemHost.h"
#include "core/services/WorkerPool.h"
#include "platform/dbus/StatusItemIcons.h"
#include "platform/dbus/StatusNotifierWatcher.h"
#include "platform/xdg/IconThemeLookup.h"
#include "support/PrivateBus.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>

namespace {

const QString clientScript = QStringLiteral(PELLUX_TEST_DATA "/../e2e/status_item_client.py");
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");

// Runs a nested event loop for the given time instead of sleeping, so queued D-Bus replies,
// QProcess output and timers are delivered while the test waits.
void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls `done` every 10 ms for up to `timeoutMs` (15 s by default) and returns as soon as it
// holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 15000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        spin(10);
    // Checks once more after the deadline, so a condition that became true during the last 10 ms
    // slice still counts as met.
    return done();
}

// A python application with a status icon on the test's bus; what it was asked is in `said`.
class Client {
public:
    Client(const PrivateBus& bus, const QStringList& options)
    {
        // The process gets the private bus's environment, so the client sees this bus and not the
        // user's own session bus.
        m_process.setProcessEnvironment(bus.environment());
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        // Arguments are the script, then `--address <bus address>`, then the test's own options;
        // for example `{ "--pixmap", "22" }` becomes `script --address <addr> --pixmap 22`.
        m_process.setArguments(QStringList { clientScript, QStringLiteral("--address"), bus.address() } + options);
        // Only whole lines are taken, so a line that arrives in pieces waits in the buffer until
        // its newline comes; each line is trimmed before it is stored, which is why hasSaid can
        // match exact text.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine())
                said.append(QString::fromUtf8(m_process.readLine()).trimmed());
        });
        m_process.start();
    }
    ~Client()
    {
        // Closing stdin is the client's signal to quit, the same one quit() sends. The client gets
        // 3 s to exit, then it is killed and given 1 s more, so one hung client delays the suite
        // by about 4 s at most.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }

    // Looks for an exact, whole-line match anywhere in the output so far, so the order in which
    // lines arrived does not matter.
    bool hasSaid(const QString& line) const { return said.contains(line); }
    bool waitFor(const QString& line)
    {
        return waitUntil([&] { return hasSaid(line); });
    }
    // Commands are plain text lines ending in a newline, written to the client's stdin.
    void send(const char* line) { m_process.write(QByteArray(line) + '\n'); }
    void quit() { m_process.closeWriteChannel(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // Public so that tests can count repeated lines, such as "GetLayout" or "ok", and not just
    // check whether they appeared.
    QStringList said;

private:
    QProcess m_process;
};

class DBusStatusItemHostTest : public PrivateBusTest {
protected:
    void SetUp() override
    {
        PrivateBusTest::SetUp();
        // The base fixture skips the test when no private bus could be started, and then nothing
        // else may be built.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_themeDir.isValid());
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(themePath() + QStringLiteral("/pellux-test-icon.png")));
        // The lookup searches a "none" subfolder, where nothing is written. The red icon saved in
        // the temporary folder can therefore only be found through the client's own
        // `--theme-path`.
        auto theme = std::make_shared<const IconThemeLookup>(
            QStringLiteral("hicolor"), QStringList { m_themeDir.path() + "/none" }, QStringList {});
        // The host gets a factory that opens a connection named "host" rather than a ready-made
        // connection, and one worker from the pool.
        m_host = std::make_unique<DBusStatusItemHost>([this] { return bus().connect(QStringLiteral("host")); },
            m_workers, std::make_shared<const StatusItemIcons>(theme));
        // The host is the context object, so these slots are disconnected when m_host is reset in
        // TearDown and can no longer touch the fixture.
        QObject::connect(m_host.get(), &StatusItemHost::menuArrived, m_host.get(),
            [this](const QString&, const StatusMenuEntry& root) {
                menu = root;
                ++menuArrivals;
            });
        QObject::connect(m_host.get(), &StatusItemHost::menuFailed, m_host.get(), [this] { ++menuFailures; });
    }

    void TearDown() override
    {
        // Clients go first: their destructors wait for the python processes, and the host must
        // still exist while their items leave. The base TearDown runs last because both the host
        // and the clients use its bus.
        m_clients.clear();
        m_host.reset();
        PrivateBusTest::TearDown();
    }

    QString themePath() const { return m_themeDir.path(); }
    StatusItemHost& host() { return *m_host; }
    // The clients are kept in a std::list, so the Client& returned here stays valid when more
    // clients are added later.
    Client& startClient(const QStringList& options) { return m_clients.emplace_back(bus(), options); }

    bool waitForItems(qsizetype count)
    {
        // Waits for an exact count, so it serves both to wait for items to appear and to wait for
        // them to leave, as with waitForItems(0).
        return waitUntil([&] { return m_host->items().size() == count; });
    }
    // value(0) yields a default StatusItem when the list is empty, so conditions that poll this do
    // not crash before the item shows up.
    StatusItem onlyItem() const { return m_host->items().value(0); }

    std::optional<StatusMenuEntry> menu;
    int menuArrivals = 0;
    int menuFailures = 0;

private:
    QTemporaryDir m_themeDir;
    WorkerPool m_workers { 1 };
    std::unique_ptr<DBusStatusItemHost> m_host;
    std::list<Client> m_clients;
};

TEST_F(DBusStatusItemHostTest, KeepsTheRegistryAndShowsAnItemUntilItsOwnerQuits)
{
    host().start();
    Client& client = startClient({ "--icon-name", "pellux-test-icon", "--theme-path", themePath(), "--title", "Mail" });
    ASSERT_TRUE(client.waitFor("registered"));
    ASSERT_TRUE(waitForItems(1));
    // No other registry exists on this bus, so the started host must own the watcher name itself.
    EXPECT_FALSE(bus().owner(watcherName).isEmpty());
    const StatusItem item = onlyItem();
    EXPECT_EQ(item.title, "Mail");
    EXPECT_EQ(item.status, StatusItemStatus::Active);
    // The expected tooltip is the client's title and text joined by a newline.
    EXPECT_EQ(item.toolTip, "Mail\nall fine");
    EXPECT_TRUE(item.hasMenu);
    // The icon came from the item's own folder.
    ASSERT_FALSE(item.icon.isNull());
    // Checks the centre pixel of the loaded icon against the red fill written in SetUp.
    EXPECT_EQ(QColor(item.icon.pixel(item.icon.width() / 2, item.icon.height() / 2)), QColor(Qt::red));

    // Closing stdin makes the client exit; its item has to vanish from the host without the client
    // unregistering it.
    client.quit();
    EXPECT_TRUE(waitForItems(0));
}

TEST_F(DBusStatusItemHostTest, FollowsStatusAndTitleChanges)
{
    host().start();
    // `--pixmap 22` sends pixel data instead of an icon name. The client also supplies an
    // attention icon and an 8×8 overlay, which are checked below.
    Client& client = startClient({ "--pixmap", "22" });
    ASSERT_TRUE(waitForItems(1));
    EXPECT_EQ(onlyItem().icon.size(), QSize(22, 22));
    EXPECT_FALSE(onlyItem().attentionIcon.isNull());
    EXPECT_EQ(onlyItem().overlayIcon.size(), QSize(8, 8));

    client.send("status NeedsAttention");
    EXPECT_TRUE(waitUntil([&] { return onlyItem().status == StatusItemStatus::NeedsAttention; }));
    // With status NeedsAttention, shownIcon() has to pick the attention icon over the normal one.
    EXPECT_EQ(onlyItem().shownIcon(), onlyItem().attentionIcon);
    client.send("status Passive");
    EXPECT_TRUE(waitUntil([&] { return onlyItem().status == StatusItemStatus::Passive; }));
    client.send("title Renamed");
    EXPECT_TRUE(waitUntil([&] { return onlyItem().title == "Renamed"; }));
}

TEST_F(DBusStatusItemHostTest, JoinsARegistryKeptByAnotherProgram)
{
    // A second connection publishes its own watcher and takes the well-known name before the host
    // starts, so the host has to join this registry rather than take it over.
    QDBusConnection otherBus = bus().connect(QStringLiteral("other tray"));
    StatusNotifierWatcher other(otherBus);
    ASSERT_TRUE(other.publish());
    ASSERT_TRUE(otherBus.registerService(watcherName));
    const QString otherOwner = bus().owner(watcherName);

    host().start();
    startClient({ "--pixmap", "16", "--register-path" });
    ASSERT_TRUE(waitForItems(1));
    EXPECT_EQ(bus().owner(watcherName), otherOwner);
    // The host registered itself with the other program's watcher, not only with its items.
    EXPECT_TRUE(other.isHostRegistered());
    // Registered by path alone, the item is named by its connection.
    EXPECT_TRUE(onlyItem().id.startsWith(":")) << onlyItem().id.toStdString();

    // The other registry goes: Pellux takes over, and the item registers again with it.
    other.withdraw();
    // Once the name is released, the host should claim it: the owner must become non-empty and
    // differ from the other connection's name.
    otherBus.unregisterService(watcherName);
    EXPECT_TRUE(
        waitUntil([&] { return !bus().owner(watcherName).isEmpty() && bus().owner(watcherName) != otherOwner; }));
    // The client registers again with the new owner, and the host ends up with one item, not zero
    // or two.
    EXPECT_TRUE(waitForItems(1));
}

TEST_F(DBusStatusItemHostTest, ClicksAndTheMenuReachTheItem)
{
    host().start();
    Client& client = startClient({ "--pixmap", "22" });
    ASSERT_TRUE(waitForItems(1));
    const QString id = onlyItem().id;

    // These four calls are sent without waiting for one another. Each one is checked only by its
    // echo in the client's output, with the coordinates, delta and orientation passed through
    // unchanged.
    host().activate(id, { 10, 20 });
    host().secondaryActivate(id, { 11, 21 });
    host().scroll(id, -120, Qt::Vertical);
    host().contextMenu(id, { 12, 22 });
    EXPECT_TRUE(client.waitFor("Activate 10 20"));
    EXPECT_TRUE(client.waitFor("SecondaryActivate 11 21"));
    EXPECT_TRUE(client.waitFor("Scroll -120 vertical"));
    EXPECT_TRUE(client.waitFor("ContextMenu 12 22"));

    // The client logs "AboutToShow 0" for the root entry, and this is checked once the menu has
    // arrived, without waiting.
    host().requestMenu(id);
    ASSERT_TRUE(waitUntil([&] { return menu.has_value(); }));
    EXPECT_TRUE(client.hasSaid("AboutToShow 0"));
    // The client's menu has five top-level entries: Quit, a separator, a checked entry, a disabled
    // entry and a submenu with one child.
    ASSERT_EQ(menu->children.size(), 5);
    EXPECT_EQ(menu->children[0].label, "&Quit");
    EXPECT_TRUE(menu->children[1].separator);
    EXPECT_TRUE(menu->children[2].checked);
    EXPECT_FALSE(menu->children[3].enabled);
    ASSERT_EQ(menu->children[4].children.size(), 1);

    // The id 5 passed here is the submenu's id, which the client echoes back in its AboutToShow
    // line.
    host().submenuOpening(id, 5);
    EXPECT_TRUE(client.waitFor("AboutToShow 5"));
    // "Quit" ends the program, and its icon leaves.
    host().menuEntryChosen(id, 1);
    EXPECT_TRUE(client.waitFor("Event 1 clicked"));
    EXPECT_TRUE(waitForItems(0));
}

TEST_F(DBusStatusItemHostTest, AFollowedMenuIsReadAgainOnEveryChangeUntilTheLastFollowerLetsGo)
{
    host().start();
    Client& client = startClient({ "--pixmap", "22" });
    ASSERT_TRUE(waitForItems(1));
    const QString id = onlyItem().id;
    // Each requestMenu and each re-read after a change that is followed raises menuArrivals by
    // one, so these helpers wait for an exact number of menu deliveries.
    const auto arrivals = [&](int count) { return waitUntil([&] { return menuArrivals == count; }); };
    const auto label = [&](int index) { return menu->children.value(index).label; };

    host().requestMenu(id);
    // Two requests make two followers; the menu is delivered once per request, and both must be
    // released before re-reading stops.
    host().requestMenu(id);
    ASSERT_TRUE(arrivals(2));
    EXPECT_EQ(menu->children.size(), 5);

    client.send("add-entry Added");
    ASSERT_TRUE(arrivals(3));
    EXPECT_EQ(label(5), "Added");
    client.send("relabel Loud");
    ASSERT_TRUE(arrivals(4));
    EXPECT_EQ(label(2), "Loud");

    // A burst of changes: the last menu read shows the last change.
    for (const char* change : { "relabel One", "relabel Two", "relabel Three", "relabel Four" })
        client.send(change);
    // The label may pass through intermediate values, but it must settle on "Four"; the 300 ms
    // spin after this shows that no older read arrives later and overwrites it.
    ASSERT_TRUE(waitUntil([&] { return label(2) == "Four"; }));
    spin(300);
    EXPECT_EQ(label(2), "Four");

    // One of the two followers lets go, and changes must still be re-read for the other.
    host().releaseMenu(id);
    client.send("relabel Still followed");
    ASSERT_TRUE(waitUntil([&] { return label(2) == "Still followed"; }));
    host().releaseMenu(id);
    // Counts the layout reads so far, so that any reads after the last follower lets go would show
    // up as a difference.
    const int reads = client.said.count("GetLayout");
    client.send("add-entry Unseen");
    client.send("relabel Unseen");
    // The client answers "ok" to each command: add-entry, Loud, four relabels, Still followed and
    // the two Unseen commands make 9. Waiting for the ninth proves both last commands were handled
    // before the read count is compared.
    ASSERT_TRUE(waitUntil([&] { return client.said.count("ok") == 9; }));
    spin(300);
    EXPECT_EQ(client.said.count("GetLayout"), reads) << "nobody follows it any more";

    // Followed again while its application leaves: nothing more arrives, and nothing breaks.
    host().requestMenu(id);
    client.quit();
    EXPECT_TRUE(waitForItems(0));
    host().releaseMenu(id);
}

TEST_F(DBusStatusItemHostTest, BadItemsNeverHurt)
{
    host().start();
    // Never answers: not shown, and nothing waits for it.
    startClient({ "--silent" });
    // Properties of the wrong types: shown with none of them.
    startClient({ "--bad-types" });
    // About 10 MB of pixels besides a usable size: the usable one is drawn.
    startClient({ "--huge-pixmap", "--pixmap", "24" });
    // Three clients start but only two items are expected, because the silent client never answers
    // the host's property reads.
    ASSERT_TRUE(waitForItems(2));
    const QList<StatusItem> items = host().items();
    // The item sent with wrong property types has no usable title, so an empty title singles it
    // out from the other item.
    const auto bad
        = std::find_if(items.begin(), items.end(), [](const StatusItem& item) { return item.title.isEmpty(); });
    ASSERT_NE(bad, items.end());
    EXPECT_TRUE(bad->icon.isNull());
    EXPECT_FALSE(bad->hasMenu);
    const auto huge
        = std::find_if(items.begin(), items.end(), [](const StatusItem& item) { return !item.title.isEmpty(); });
    ASSERT_NE(huge, items.end());
    EXPECT_EQ(huge->icon.size(), QSize(24, 24));

    // A menu asked of an item without one: the item is asked to show its own.
    host().requestMenu(bad->id);
    // The count is checked without waiting, so menuFailed must be emitted before requestMenu
    // returns for an item that has no menu.
    EXPECT_EQ(menuFailures, 1);
}

TEST_F(DBusStatusItemHostTest, AMenuTooDeepForTheBusFailsCleanly)
{
    host().start();
    startClient({ "--menu-depth", "50", "--pixmap", "16" });
    ASSERT_TRUE(waitForItems(1));
    const QString deepId = onlyItem().id;
    startClient({ "--menu-depth", "20", "--pixmap", "16" });
    ASSERT_TRUE(waitForItems(2));
    // Takes the second item in the list as the one registered second, which relies on items being
    // listed in registration order.
    const QString cappedId = host().items().at(1).id;

    // The bus refuses to carry the deep one and drops its program's connection, mid-call.
    host().requestMenu(deepId);
    // The menu request fails, and the deep client's connection is dropped, which also removes its
    // item.
    EXPECT_TRUE(waitUntil([&] { return menuFailures == 1; }));
    EXPECT_TRUE(waitForItems(1));
    EXPECT_EQ(onlyItem().id, cappedId);

    host().requestMenu(cappedId);
    ASSERT_TRUE(waitUntil([&] { return menu.has_value(); }));
    int depth = 0;
    // Follows the first child at each level and counts the levels; the copy into a new
    // StatusMenuEntry is made before `entry` is overwritten from its own child.
    for (StatusMenuEntry entry = *menu; !entry.children.isEmpty(); entry = StatusMenuEntry(entry.children.first()))
        ++depth;
    // The 20-level menu has to arrive with exactly StatusMenuEntry::maxDepth levels along its
    // first branch.
    EXPECT_EQ(depth, StatusMenuEntry::maxDepth);
}

TEST_F(DBusStatusItemHostTest, StoppingLetsTheRegistryGo)
{
    host().start();
    startClient({ "--pixmap", "16" });
    ASSERT_TRUE(waitForItems(1));
    host().stop();
    // stop() empties the item list right away, with no wait; releasing the watcher name on the bus
    // happens asynchronously and is polled.
    EXPECT_TRUE(host().items().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return bus().owner(watcherName).isEmpty(); }));

    // Started again, the registry is back and the application registers anew.
    host().start();
    EXPECT_TRUE(waitForItems(1));
}

} // namespace
