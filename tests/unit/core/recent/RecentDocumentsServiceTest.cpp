/*
 * Tests RecentDocumentsService against real AppDiscoveryService, RunningAppsService and
 * PreferencesStore objects fed by fake window, process, application and focused-document sources.
 * The fixture installs an editor and a terminal and waits for one discovery scan. The tests cover
 * list order and cap, listing only existing local folders, rejecting stored values of the wrong
 * kind, and recording the project folder of the active app's document. They also check that a
 * burst of activations is looked up only once.
 */
#include "core/features/recent/RecentDocumentsService.h"
#include "core/models/PreferenceKeys.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeFocusedDocumentSource.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeUserDefaults.h"
#include "fakes/FakeWindowSystem.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace K = PreferenceKeys;

namespace {

// Its categories list TerminalEmulator, and the activation test expects xterm's document owner to
// be flagged as a terminal.
InstalledApp terminal()
{
    InstalledApp app { "xterm", "XTerm", "/apps/xterm.desktop", QStringLiteral("System;TerminalEmulator;"), {}, {}, {},
        { "xterm" } };
    return app;
}

class RecentDocumentsServiceTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so workers exists before discovery, and windows and
    // processes exist before running.
    RecentDocumentsServiceTest()
        : source(std::make_shared<FakeApplicationSource>(QList<InstalledApp> {
            { "editor", "Editor", "/apps/editor.desktop", {}, {}, {}, {}, { "editor", "%F" } }, terminal() }))
        , discovery(source, workers)
        , running(windows, processes, 1)
    {
        // Every scan result becomes running's candidate list, so activated windows can be matched
        // to installed apps.
        QObject::connect(&discovery, &AppDiscoveryService::appsChanged, &running,
            [this](const QList<InstalledApp>& apps) { running.setCandidates(appCandidatesOf(apps)); });
        running.start();
        // The spy is made before rescan so the appsChanged signal cannot be missed.
        QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
        discovery.rescan();
        EXPECT_TRUE(scanned.wait(5000));
    }

    std::unique_ptr<RecentDocumentsService> makeService()
    {
        // tree/home is passed as the home folder that bounds the project-folder walk.
        return std::make_unique<RecentDocumentsService>(RecentDocumentsService::Services {
            preferences, running, discovery, documents, workers, tree.path() + QStringLiteral("/home") });
    }
    QString path(const QString& relative) const { return tree.path() + u'/' + relative; }
    QString url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)).toString(); }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    // A new window of `wmClass`, made active.
    void activateNew(quint32 id, const char* wmClass)
    {
        windows.add(applicationWindow(id, wmClass));
        windows.activate(WindowId { id });
    }

    QTemporaryDir tree;
    FakeUserDefaults defaults;
    PreferencesStore preferences { defaults };
    WorkerPool workers { 1 };
    std::shared_ptr<FakeApplicationSource> source;
    AppDiscoveryService discovery;
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService running;
    std::shared_ptr<FakeFocusedDocumentSource> documents = std::make_shared<FakeFocusedDocumentSource>();
};

TEST_F(RecentDocumentsServiceTest, RecordingMovesToTheFrontWithoutRepeatsAndKeepsTen)
{
    auto service = makeService();
    for (int i = 1; i <= 3; ++i)
        service->record("editor", QStringLiteral("file:///p%1").arg(i));
    service->record("editor", "file:///p1");
    // Recording p1 again moves it to the front without leaving a second copy.
    EXPECT_EQ(preferences.recentProjects().value("editor"), (QStringList { "file:///p1", "file:///p3", "file:///p2" }));

    // Eight more make eleven distinct entries. The cap of maxPerApp, ten here, drops p2, the
    // oldest.
    for (int i = 4; i <= 11; ++i)
        service->record("editor", QStringLiteral("file:///p%1").arg(i));
    const QStringList kept = preferences.recentProjects().value("editor");
    EXPECT_EQ(kept.size(), RecentDocumentsService::maxPerApp);
    EXPECT_EQ(kept.first(), "file:///p11");
    EXPECT_FALSE(kept.contains("file:///p2")) << "the oldest is pushed out";
    EXPECT_TRUE(kept.contains("file:///p1"));

    // Written at once, as a dictionary of string arrays.
    const QVariantMap stored = defaults.values.value(K::recentProjects).toMap();
    EXPECT_EQ(stored.value("editor").toStringList(), kept);
    // A new PreferencesStore over the same defaults reads the same list back.
    EXPECT_EQ(PreferencesStore(defaults).recentProjects().value("editor"), kept) << "after a restart";
}

TEST_F(RecentDocumentsServiceTest, StaleAndForeignEntriesAreSkippedButKept)
{
    makeFolder("first");
    makeFolder("third");
    // Of six stored entries, "second" does not exist, one is https, one is not a URL, and one is
    // the filesystem root.
    preferences.setRecentProjects({ { "editor",
        { url("first"), url("second"), "https://example.org/x", "not a url at all", url("third"), "file:///" } } });
    auto service = makeService();
    const QList<RecentDocument> listed = service->recentDocuments("editor", 8);
    // Only first, third and the root are listed, in their stored order.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0), (RecentDocument { QUrl(url("first")), "first" }));
    EXPECT_EQ(listed.at(1), (RecentDocument { QUrl(url("third")), "third" }));
    EXPECT_EQ(listed.at(2), (RecentDocument { QUrl("file:///"), "/" })) << "the root has no name of its own";
    EXPECT_EQ(service->recentDocuments("editor", 1).size(), 1);
    EXPECT_TRUE(service->recentDocuments("browser", 8).isEmpty());
    // The stored list still has all six entries.
    EXPECT_EQ(preferences.recentProjects().value("editor").size(), 6) << "skipped, never removed";
}

TEST_F(RecentDocumentsServiceTest, StoredValuesOfTheWrongKindGiveAnEmptyStore)
{
    // A bare string, a list, a map with a string value, and a map whose list holds a number; any
    // one of these yields an empty store.
    const QList<QVariant> broken { QStringLiteral("file:///x"), QVariantList { 1, 2 },
        QVariantMap { { "editor", QStringLiteral("file:///x") } },
        QVariantMap { { "editor", QVariantList { QStringLiteral("file:///x"), 3 } } } };
    for (const QVariant& value : broken) {
        SCOPED_TRACE(value.toString().toStdString());
        FakeUserDefaults stored;
        stored.values.insert(K::recentProjects, value);
        EXPECT_TRUE(PreferencesStore(stored).recentProjects().isEmpty());
    }
    FakeUserDefaults many;
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(QStringLiteral("file:///p%1").arg(i));
    many.values.insert(K::recentProjects, QVariantMap { { "editor", twenty } });
    // Twenty stored entries are cut to the first ten on reading.
    EXPECT_EQ(PreferencesStore(many).recentProjects().value("editor"), twenty.mid(0, 10));
}

TEST_F(RecentDocumentsServiceTest, AnActivationRecordsTheDocumentsProjectFolder)
{
    makeFolder("home/code/site/.git");
    makeFolder("home/code/site/src");
    makeFolder("home/work");
    documents->documents.insert("editor", { path("home/code/site/src/app.js"), false });
    documents->documents.insert("xterm", { path("home/work"), true });
    auto service = makeService();
    service->start();
    QSignalSpy recorded(service.get(), &RecentDocumentsService::recorded);

    activateNew(1, "editor");
    ASSERT_TRUE(recorded.wait(5000));
    // The recorded URL is the folder marked by .git, two levels above the document.
    EXPECT_EQ(recorded.takeFirst(), (QVariantList { "editor", url("home/code/site") }));
    ASSERT_FALSE(documents->owners().isEmpty());
    const DocumentOwner editor = documents->owners().last();
    // The owner carries the editor's exec line as given in its installed entry.
    EXPECT_EQ(editor.exec, (QStringList { "editor", "%F" }));
    EXPECT_EQ(editor.pid, 101);
    EXPECT_FALSE(editor.isTerminal);

    activateNew(2, "xterm");
    ASSERT_TRUE(recorded.wait(5000));
    EXPECT_EQ(recorded.takeFirst(), (QVariantList { "xterm", url("home/work") }));
    EXPECT_TRUE(documents->owners().last().isTerminal);

    // Changes that keep the same application active look nothing up again.
    const qsizetype asked = documents->owners().size();
    activateNew(3, "xterm");
    EXPECT_FALSE(recorded.wait(300));
    EXPECT_EQ(documents->owners().size(), asked);

    service->stop();
    // Window 1 belongs to the editor, a different app, so it would be recorded if the service were
    // still listening.
    windows.activate(WindowId { 1 });
    EXPECT_FALSE(recorded.wait(300)) << "stopped";
}

TEST_F(RecentDocumentsServiceTest, ABurstOfActivationsLooksUpOnlyTheApplicationLeftActive)
{
    makeFolder("home/work");
    documents->documents.insert("xterm", { path("home/work"), true });
    auto service = makeService();
    service->start();
    QSignalSpy recorded(service.get(), &RecentDocumentsService::recorded);

    // Three activations in a row: only xterm, left active, is looked up, and xeyes is not an
    // installed app.
    activateNew(1, "editor");
    activateNew(2, "xeyes");
    activateNew(3, "xterm");
    ASSERT_TRUE(recorded.wait(5000));
    EXPECT_EQ(recorded.takeFirst(), (QVariantList { "xterm", url("home/work") }));
    ASSERT_EQ(documents->owners().size(), 1);
    EXPECT_EQ(documents->owners().first().bundleID, "xterm");
}

TEST_F(RecentDocumentsServiceTest, NothingIsRecordedWithoutADocumentOrOnceTheServiceIsGone)
{
    makeFolder("home/a");
    documents->documents.insert("editor", { path("home/a/x.txt"), false });
    auto service = makeService();
    service->start();
    activateNew(1, "xeyes");
    activateNew(2, "editor");
    // The service is destroyed before the editor lookup can be recorded, and the 300 ms wait lets
    // any late result arrive.
    service.reset();
    QTest::qWait(300);
    EXPECT_TRUE(preferences.recentProjects().isEmpty());
}

} // namespace
