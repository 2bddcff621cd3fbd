/*
 * Tests how TaskbarIcons picks the picture for a taskbar button and keeps delivering it. For a
 * running program with no icon found through a desktop entry, the picture is the icon of its first
 * window, and each later change of that window's icon is delivered again through the same
 * callback. Requests are tied to a context object: a newer request on the same context takes over
 * the following, and once the context is destroyed nothing is delivered or read. When the entry's
 * icon is found, that picture is used and window icon changes are not passed on. The fixture wires
 * real discovery, icon cache and running-apps services over fakes and a single worker.
 */
#include "core/features/taskbar/TaskbarIcons.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/IconCacheService.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeBundleFiles.h"
#include "fakes/FakeIconLoader.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeWindowSystem.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint32 ownPid = 999;

ClientWindow window(quint32 id, const QString& cls)
{
    ClientWindow w;
    w.id = WindowId { id };
    // The pid is derived from the id, so each window has a process of its own.
    w.pid = qint32(id) * 10;
    w.wmInstance = cls.toLower();
    w.wmClass = cls;
    w.viewable = true;
    w.frame = QRect(10, 10, 400, 300);
    return w;
}

// A small solid image; tests tell pictures apart by the colour of a pixel.
QImage filled(Qt::GlobalColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TaskbarItem itemOf(const QString& bundleID)
{
    TaskbarItem item;
    item.bundleID = bundleID;
    item.isRunning = true;
    return item;
}

// A program without a desktop entry, so its button shows the icon of its first window.
class TaskbarIconsTest : public ::testing::Test {
protected:
    // The services are declared after the fakes, directory and pool they take, since members are
    // initialised in declaration order, not in the order of this list.
    TaskbarIconsTest()
        : running(windows, processes, ownPid)
        , discovery(source, workers)
        , iconCache(bundleFiles, iconLoader, workers, directory.path())
        , icons(discovery, iconCache, running, windows)
    {
        running.start();
        // Only the first window starts with an icon, red; the second Mystery window and the Other
        // window have none until a test sets one.
        windows.icons.insert(first, filled(Qt::red));
        windows.add(window(first.value, "Mystery"));
        windows.add(window(second.value, "Mystery"));
        windows.add(window(other.value, "Other"));
    }

    // Every picture delivered for one request.
    std::function<void(const QImage&)> collect(QList<QColor>& into)
    {
        // Records the top-left pixel of each delivered picture, or an invalid colour for a null
        // image, so the list shows what was delivered and how many times.
        return [&into](const QImage& image) { into.append(image.isNull() ? QColor() : image.pixelColor(0, 0)); };
    }

    const WindowId first { 1 };
    const WindowId second { 2 };
    const WindowId other { 3 };
    // The id of a program known only by its window class.
    const QString bundleID = QStringLiteral("wmclass:Mystery");
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService running;
    QTemporaryDir directory;
    WorkerPool workers { 1 };
    std::shared_ptr<FakeApplicationSource> source = std::make_shared<FakeApplicationSource>();
    std::shared_ptr<FakeBundleFiles> bundleFiles = std::make_shared<FakeBundleFiles>();
    std::shared_ptr<FakeIconLoader> iconLoader = std::make_shared<FakeIconLoader>();
    AppDiscoveryService discovery;
    IconCacheService iconCache;
    TaskbarIcons icons;
};

TEST_F(TaskbarIconsTest, TheIconOfTheShownWindowIsDeliveredAgainWhenItChanges)
{
    QObject context;
    QList<QColor> delivered;
    // The window icon arrives within requestIcon itself, since the assert follows with no wait.
    icons.requestIcon(itemOf(bundleID), 32, &context, collect(delivered));
    ASSERT_EQ(delivered, QList<QColor> { QColor(Qt::red) });

    windows.changeIcon(first, filled(Qt::green));
    EXPECT_EQ(delivered, (QList<QColor> { Qt::red, Qt::green }));

    // Neither the application's later window nor another application's is shown on this button.
    windows.iconReads.clear();
    windows.changeIcon(second, filled(Qt::blue));
    windows.changeIcon(other, filled(Qt::blue));
    EXPECT_EQ(delivered.size(), 2);
    // An empty iconReads shows that windows nobody follows are not read at all.
    EXPECT_TRUE(windows.iconReads.isEmpty());
}

// An entry whose Icon names nothing to be found would show the placeholder while its window has one.
TEST_F(TaskbarIconsTest, AnEntryWithoutAFoundIconShowsItsWindowsIcon)
{
    QObject context;
    QList<QColor> delivered;
    TaskbarItem installed = itemOf(bundleID);
    installed.url = QStringLiteral("/apps/mystery.desktop");
    icons.requestIcon(installed, 32, &context, collect(delivered));
    // With a url, the lookup of the entry's icon finishes later, so the test waits up to 5 s; once
    // no icon is found, the red window icon arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.isEmpty(); }, 5000));
    EXPECT_EQ(delivered, QList<QColor> { QColor(Qt::red) });
    windows.changeIcon(first, filled(Qt::green));
    EXPECT_EQ(delivered, (QList<QColor> { Qt::red, Qt::green }));
}

TEST_F(TaskbarIconsTest, ANewerRequestOfTheSameContextTakesOverTheFollowing)
{
    QObject context;
    QList<QColor> older;
    QList<QColor> newer;
    icons.requestIcon(itemOf(bundleID), 32, &context, collect(older));
    // Same context, so only the newer 64 px request keeps following, and a change reads only the
    // first window once.
    icons.requestIcon(itemOf(bundleID), 64, &context, collect(newer));
    windows.iconReads.clear();
    windows.changeIcon(first, filled(Qt::green));
    EXPECT_EQ(older, QList<QColor> { QColor(Qt::red) });
    EXPECT_EQ(newer, (QList<QColor> { Qt::red, Qt::green }));
    EXPECT_EQ(windows.iconReads, QList<WindowId> { first });

    // Installed after all, with an icon: the picture now comes from the desktop entry, whatever the
    // window shows.
    TaskbarItem installed = itemOf(bundleID);
    installed.url = QStringLiteral("/usr/share/applications/mystery.desktop");
    // The entry now names the icon "mystery", which the fake bundle files resolve to a path that
    // the loader serves as PNG bytes.
    source->apps = { { bundleID, "Mystery", *installed.url, {}, "mystery", {}, {}, {} } };
    QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
    discovery.rescan();
    ASSERT_TRUE(scanned.wait(5000));
    bundleFiles->setIconFile("mystery", "/icons/mystery.png");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes a yellow image as PNG in memory for the fake loader.
    filled(Qt::yellow).save(&buffer, "PNG");
    iconLoader->setPng("/icons/mystery.png", png);
    QList<QColor> fromEntry;
    icons.requestIcon(installed, 64, &context, collect(fromEntry));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fromEntry.isEmpty(); }));
    // Neither the replaced window-following request nor the entry-based one receives this change.
    windows.changeIcon(first, filled(Qt::blue));
    EXPECT_EQ(newer.size(), 2);
    EXPECT_EQ(fromEntry, QList<QColor> { QColor(Qt::yellow) });
}

TEST_F(TaskbarIconsTest, NothingIsDeliveredOnceTheContextIsGone)
{
    QList<QColor> delivered;
    {
        // Destroyed at the end of this block, before the icon changes.
        QObject context;
        icons.requestIcon(itemOf(bundleID), 32, &context, collect(delivered));
    }
    windows.iconReads.clear();
    windows.changeIcon(first, filled(Qt::green));
    EXPECT_EQ(delivered.size(), 1);
    EXPECT_TRUE(windows.iconReads.isEmpty());
}

} // namespace
