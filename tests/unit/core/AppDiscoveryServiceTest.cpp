/*
 * Drives AppDiscoveryService on a WorkerPool with hand-made ApplicationSource doubles and watches
 * its appsChanged signal through QSignalSpy. CountingSource gives a differently named entry on
 * every scan, so each finished scan counts as news; GatedSource holds each scan open until it is
 * released or stopped, and counts how many scans started, ran together or were stopped. Every test
 * calls start() first, which brings the first scan, then calls rescan() or lookUp(). waitUntil
 * pumps the Qt event loop, so queued signals and lookUp answers can reach this thread while a
 * condition is polled.
 */
#include "core/services/AppDiscoveryService.h"

#include "core/ports/ApplicationSource.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

// Every scan finds an application of another name, so every scan is announced.
class CountingSource : public ApplicationSource {
public:
    // The folders are handed back unchanged by searchFolders; the first test passes a path that
    // does not exist yet, to see how the service waits for it.
    explicit CountingSource(QStringList folders)
        : m_folders(std::move(folders))
    {
    }

    // The stop token is ignored. Each call raises the counter and names its single entry after it,
    // so the first scan returns "1", the next "2", and no two scans return the same name.
    QList<InstalledApp> scan(std::stop_token) const override
    {
        InstalledApp app;
        app.bundleID = QStringLiteral("app");
        app.name = QString::number(++m_scans);
        return { app };
    }
    std::optional<InstalledApp> readEntry(const QString&) const override { return std::nullopt; }
    QStringList searchFolders() const override { return m_folders; }

private:
    const QStringList m_folders;
    // Mutable because scan is const, and atomic because scans may run on pool threads while the
    // test thread reads nothing of it.
    mutable std::atomic<int> m_scans = 0;
};

// Each scan is named by its number and runs until released or stopped.
class GatedSource : public ApplicationSource {
public:
    // The number is taken before waiting, so the scan that started first is named "1" whatever
    // order the scans finish in. The 2 ms poll checks both the stop request and the released flag.
    // A stopped scan still returns its entry; the stopping test expects that entry never to be
    // published.
    QList<InstalledApp> scan(std::stop_token stop) const override
    {
        const int number = ++started;
        // Keeps the highest number of scans seen running at once, which the stopping test expects
        // to stay at 1.
        mostAtOnce = std::max(mostAtOnce.load(), ++running);
        while (!stop.stop_requested() && !released)
            QThread::msleep(2);
        --running;
        // Counts only scans that ended by a stop request, not those that ended by release.
        stopped += stop.stop_requested() ? 1 : 0;
        return { app(QString::number(number)) };
    }
    std::optional<InstalledApp> readEntry(const QString&) const override { return std::nullopt; }
    QStringList searchFolders() const override { return {}; }

    // Used by scan and by the expectations alike, so a published list can be compared with the
    // entry of a given scan number.
    static InstalledApp app(const QString& name)
    {
        InstalledApp app;
        app.bundleID = QStringLiteral("app");
        app.name = name;
        return app;
    }

    // Written from pool threads and read by the test thread, hence atomic; started also gives the
    // number of the next scan's entry.
    mutable std::atomic<int> started = 0;
    mutable std::atomic<int> running = 0;
    mutable std::atomic<int> mostAtOnce = 0;
    mutable std::atomic<int> stopped = 0;
    // Set by the test thread to let every waiting scan finish; it is never reset, so any later
    // scan returns at once.
    std::atomic<bool> released = false;
};

// The url follows the system applications folder and the id, which the lookup cases use to tie a
// desktop file path to a scanned entry; listed false marks an entry that menus hide.
InstalledApp installed(const QString& id, const QString& name, const QStringList& exec, bool listed = true)
{
    InstalledApp app;
    app.bundleID = id;
    app.name = name;
    app.url = "/usr/share/applications/" + id + ".desktop";
    app.exec = exec;
    app.isListed = listed;
    return app;
}

// Processes events in 10 ms slices until the condition holds or the deadline passes, 5 s by
// default, then checks the condition once more so that one met at the last moment still counts.
template <typename Condition> bool waitUntil(Condition done, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Succeeds only if the file opens and exactly one byte is written; the content does not matter,
// only the change in the folder does.
bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// The user folder is missing below an existing home. Changes are then made one by one, and a
// rescan is expected only when a folder on the way to it appears, when it appears itself, or when
// an entry lands in a watched folder; files and folders beside the path must bring none.
TEST(AppDiscoveryService, WaitsForAMissingFolderWithoutRescanningOnEveryChangeAroundIt)
{
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(QStringLiteral("home"));
    const QString system = root.filePath(QStringLiteral("system/applications"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(system));
    const QString share = home + QStringLiteral("/.local/share");
    WorkerPool workers(2);
    AppDiscoveryService discovery(
        std::make_shared<CountingSource>(QStringList { share + QStringLiteral("/applications"), system }), workers);
    // The first scan must finish before the steps, or its signal would be taken for the rescan of
    // the first step.
    QSignalSpy first(&discovery, &AppDiscoveryService::appsChanged);
    discovery.start();
    ASSERT_TRUE(first.wait(5000));

    struct Step {
        const char* name;
        std::function<bool()> change;
        bool rescans;
    };
    // Order matters: each step builds on the folders the earlier steps made, so the folder being
    // waited on moves down the path step by step.
    const Step steps[] = {
        { "a file in the parent that stands in", [&] { return writeFile(home + "/.bash_history"); }, false },
        { "an unrelated folder in that parent", [&] { return QDir().mkdir(home + "/Documents"); }, false },
        { "a folder on the way appears", [&] { return QDir().mkdir(home + "/.local"); }, true },
        { "a folder on the way appears in the new parent", [&] { return QDir().mkdir(share); }, true },
        { "a file in the new parent", [&] { return writeFile(share + "/recently-used.xbel"); }, false },
        { "the missing folder appears", [&] { return QDir().mkdir(share + "/applications"); }, true },
        { "an entry in the folder that appeared", [&] { return writeFile(share + "/applications/editor.desktop"); },
            true },
        { "an entry in a folder that was there", [&] { return writeFile(system + "/browser.desktop"); }, true },
    };
    // A fresh spy for each step counts only the signals after that step's change, and since every
    // CountingSource scan is news, a signal there means a scan ran.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
        // A change the file system refuses stops the test here, before any waiting.
        ASSERT_TRUE(step.change());
        // Twice the half second in which changes are gathered into one scan.
        EXPECT_EQ(scanned.wait(step.rescans ? 5000 : 1000), step.rescans);
    }
}

// Runs once with an empty list and once with one entry: the first scan is announced even when it
// is empty, and a rescan returning the same list must not emit.
TEST(AppDiscoveryService, AnnouncesTheFirstScanEvenEmptyAndLaterOnlyChanges)
{
    InstalledApp app;
    app.bundleID = QStringLiteral("app");
    for (const QList<InstalledApp>& found : { QList<InstalledApp> {}, QList<InstalledApp> { app } }) {
        SCOPED_TRACE(found.size());
        WorkerPool workers(2);
        AppDiscoveryService discovery(std::make_shared<FakeApplicationSource>(found), workers);
        QSignalSpy announced(&discovery, &AppDiscoveryService::appsChanged);
        discovery.start();
        ASSERT_TRUE(announced.wait(5000)) << "others wait for the first scan";
        discovery.rescan();
        // A rescan that returned the same list would emit within these 300 ms; none is expected.
        EXPECT_FALSE(announced.wait(300)) << "the same list again is no news";
        EXPECT_EQ(announced.size(), 1);
    }
}

// A storm of rescans once queued one full scan per change, each holding its own copy of every
// entry: a newer rescan now stops the running scan, and only the newest one is published.
TEST(AppDiscoveryService, ANewerRescanStopsTheRunningScanInsteadOfQueueingBehindIt)
{
    auto source = std::make_shared<GatedSource>();
    WorkerPool workers(2);
    AppDiscoveryService discovery(source, workers);
    QSignalSpy announced(&discovery, &AppDiscoveryService::appsChanged);
    discovery.start();
    // The first scan is now blocked inside GatedSource until it is released or stopped.
    ASSERT_TRUE(waitUntil([&] { return source->started == 1; }));

    // Five quick rescans while scan 1 waits: the running scan is expected to be stopped and just
    // one more scan started, numbered 2.
    for (int i = 0; i < 5; ++i)
        discovery.rescan();
    ASSERT_TRUE(waitUntil([&] { return source->started == 2; })) << "the newest rescan starts";
    // By the time scan 2 has started, scan 1 has already ended by its stop token.
    EXPECT_EQ(source->stopped, 1);
    // Release lets scan 2 finish. Only its entry may be published, and no third scan may follow,
    // since the five requests were merged into one.
    source->released = true;
    ASSERT_TRUE(announced.wait(5000));
    EXPECT_EQ(discovery.apps(), QList<InstalledApp> { GatedSource::app("2") });
    EXPECT_FALSE(announced.wait(300));
    EXPECT_EQ(source->started, 2) << "the rescans asked for meanwhile made one scan, not five";
    EXPECT_EQ(source->mostAtOnce, 1);
}

// Stopping every scan that a newer change overtakes would publish nothing while changes keep
// coming faster than a scan: after three seconds without news, the running scan finishes first.
TEST(AppDiscoveryService, AScanSlowerThanTheChangesStillPublishes)
{
    auto source = std::make_shared<GatedSource>();
    WorkerPool workers(2);
    AppDiscoveryService discovery(source, workers);
    QSignalSpy announced(&discovery, &AppDiscoveryService::appsChanged);
    discovery.start();
    ASSERT_TRUE(waitUntil([&] { return source->started == 1; }));
    // Waits just past the three seconds without news, so the next rescan no longer stops the
    // running scan.
    QThread::msleep(3100);

    // The rescan is asked for while scan 1 still waits. Releasing then lets scan 1 publish "1"
    // first, after which scan 2 returns at once, because released stays set, and publishes "2".
    discovery.rescan();
    source->released = true;
    ASSERT_TRUE(announced.wait(5000));
    EXPECT_EQ(source->stopped, 0);
    EXPECT_EQ(discovery.apps(), QList<InstalledApp> { GatedSource::app("1") });
    ASSERT_TRUE(announced.wait(5000)) << "the rescan asked for meanwhile follows";
    EXPECT_EQ(discovery.apps(), QList<InstalledApp> { GatedSource::app("2") });
}

// The signal and apps() carry only listed entries, while allApps() and app() also see the hidden
// one.
TEST(AppDiscoveryService, MenusListOnlyListedAppsWhileEveryEntryCanBeFound)
{
    const InstalledApp editor = installed("editor", "Editor", { "editor" });
    const InstalledApp helper = installed("helper", "Helper", { "helper" }, false);
    WorkerPool workers(1);
    AppDiscoveryService discovery(std::make_shared<FakeApplicationSource>(QList { editor, helper }), workers);
    QSignalSpy announced(&discovery, &AppDiscoveryService::appsChanged);
    discovery.start();
    ASSERT_TRUE(announced.wait(5000));

    // The spy's first() is the first emission, and its first() is that signal's list argument.
    EXPECT_EQ(announced.first().first().value<QList<InstalledApp>>(), QList { editor });
    EXPECT_EQ(discovery.apps(), QList { editor });
    EXPECT_EQ(discovery.allApps(), (QList { editor, helper }));
    EXPECT_EQ(discovery.app("helper"), helper) << "a pinned entry that menus hide still launches";
    EXPECT_EQ(discovery.app("missing"), std::nullopt);
}

// A desktop file dropped on the bar is pinned by the id discovery gives it, never by a guess
// from its path.
TEST(AppDiscoveryService, LooksUpAnAppByIdOrByDesktopFile)
{
    const InstalledApp editor = installed("editor", "Editor", { "editor" });
    const InstalledApp editorHelper = installed("editor-helper", "Editor Helper", { "editor" }, false);
    const InstalledApp helper = installed("helper", "Helper", { "helper" }, false);
    const InstalledApp dbusOnly = installed("org.example.Bus", "Bus", {});
    // The scan yields four entries; entries holds desktop files that are read by path: a newer
    // read of editor under another name, an entry the scan has not seen yet, and copies outside
    // the applications folders with empty ids.
    auto source = std::make_shared<FakeApplicationSource>(QList { editor, editorHelper, helper, dbusOnly });
    InstalledApp fresh = installed("fresh", "Fresh", { "fresh" });
    source->entries.insert("/usr/share/applications/editor.desktop", installed("editor", "Old Editor", { "ed" }));
    source->entries.insert("/usr/share/applications/fresh.desktop", fresh);
    source->entries.insert("/home/u/Desktop/editor.desktop", installed("", "Editor", { "editor" }));
    source->entries.insert("/home/u/Desktop/helper-copy.desktop", installed("", "Copy", { "helper" }));
    source->entries.insert("/home/u/Desktop/other.desktop", installed("", "Other", { "other" }));
    // This entry has no Exec, so only its file name can tie the copy to the scanned id.
    InstalledApp busCopy = installed("", "Bus", {});
    busCopy.url = QStringLiteral("/home/u/Desktop/org.example.Bus.desktop");
    source->entries.insert(busCopy.url, busCopy);
    WorkerPool workers(1);
    AppDiscoveryService discovery(source, workers);
    QSignalSpy announced(&discovery, &AppDiscoveryService::appsChanged);
    discovery.start();
    ASSERT_TRUE(announced.wait(5000));

    const struct {
        const char* name;
        QString asked;
        std::optional<InstalledApp> expected;
    } cases[] = {
        { "an id", "editor", editor },
        { "the id of an entry menus hide", "helper", helper },
        { "an unknown id", "missing", std::nullopt },
        { "a file in a folder: its id, as scanned", "/usr/share/applications/editor.desktop", editor },
        { "a file in a folder the scan has not seen yet", "/usr/share/applications/fresh.desktop", fresh },
        { "a copy elsewhere: the entry with its Exec, the same name first", "/home/u/Desktop/editor.desktop", editor },
        { "a copy elsewhere of an entry menus hide", "/home/u/Desktop/helper-copy.desktop", helper },
        { "a copy of a D-Bus activated entry: by its bus name", busCopy.url, dbusOnly },
        { "an entry of no installed application", "/home/u/Desktop/other.desktop", std::nullopt },
        { "a file that is no application entry", "/home/u/Desktop/link.desktop", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A live context for each case. answer is a nested optional, so "not answered yet" differs
        // from an answer of no application.
        QObject context;
        std::optional<std::optional<InstalledApp>> answer;
        discovery.lookUp(c.asked, &context, [&](const std::optional<InstalledApp>& app) { answer = app; });
        // lookUp must not answer synchronously, not even for a plain id.
        EXPECT_FALSE(answer.has_value()) << "answered during the call";
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.expected);
    }

    // Destroying the context before the event loop runs must drop both pending answers; waiting
    // for the pool to go idle and then processing events once gives them the chance to arrive.
    bool called = false;
    auto context = std::make_unique<QObject>();
    discovery.lookUp("/home/u/Desktop/editor.desktop", context.get(), [&](const auto&) { called = true; });
    discovery.lookUp("editor", context.get(), [&](const auto&) { called = true; });
    context.reset();
    ASSERT_TRUE(workers.waitForIdle(std::chrono::seconds(5)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called) << "an answer reached a context that is gone";
}
