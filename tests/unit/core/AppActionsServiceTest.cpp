/*
 * Builds a real discovery service, running-apps service and preferences store over a fake
 * application source, window system, process inspector, window activator and launcher, then checks
 * which requests AppActionsService sends. Covered cases are clicks, new windows, pinned indexes,
 * pin-list edits, dropped desktop entries, shortcuts and menu operations. The fixture feeds each
 * scan's app list to the running-apps service as candidates, starts it and waits for a first scan,
 * so every test starts knowing the editor and browser entries. The fakes record requests as
 * strings such as "activate:editor" or "launch:/apps/editor.desktop", and tests compare those
 * lists in order.
 */
#include "core/services/AppActionsService.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeAppLauncher.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeProcessInspector.h"
#include "fakes/FakeUserDefaults.h"
#include "fakes/FakeWindowActivating.h"
#include "fakes/FakeWindowSystem.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Converts to std::string so that a failing EXPECT_EQ can print both lists.
std::vector<std::string> strings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

const QString editorFile = QStringLiteral("/apps/editor.desktop");

// The id doubles as the display name, and the remaining fields stay empty.
InstalledApp installedApp(const QString& id, const QString& url)
{
    return { id, id, url, {}, {}, {}, {}, {} };
}

class AppActionsServiceTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the source, discovery, running-apps
    // service, activator and launcher all exist before actions takes them. The constructor waits
    // up to five seconds for the first scan on the worker pool.
    AppActionsServiceTest()
        : source(std::make_shared<FakeApplicationSource>(QList<InstalledApp> {
            installedApp("editor", editorFile), installedApp("browser", "/apps/browser.desktop") }))
        , discovery(source, workers)
        , running(windows, processes, 1)
        , actions({ discovery, running, preferences, activator, launcher })
    {
        // Each new app list becomes the running-apps service's candidates, which lets client
        // windows be matched to installed entries.
        QObject::connect(&discovery, &AppDiscoveryService::appsChanged, &running,
            [this](const QList<InstalledApp>& apps) { running.setCandidates(appCandidatesOf(apps)); });
        running.start();
        QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
        discovery.rescan();
        EXPECT_TRUE(scanned.wait(5000));
    }

    void openWindow(quint32 id, const QString& app, bool active)
    {
        windows.add(applicationWindow(id, app));
        if (active)
            windows.activate(WindowId { id });
    }

    // Removes every client window, clears the active window with an empty WindowId, and empties
    // every recorded request, so each case starts from nothing.
    void reset()
    {
        for (const WindowId id : windows.clientWindows())
            windows.remove(id);
        windows.activate(WindowId {});
        activator.requests.clear();
        activator.onScreen.clear();
        launcher.requests.clear();
        launcher.newWindowActions.clear();
    }

    FakeUserDefaults defaults;
    PreferencesStore preferences { defaults };
    WorkerPool workers { 1 };
    std::shared_ptr<FakeApplicationSource> source;
    AppDiscoveryService discovery;
    FakeWindowSystem windows;
    FakeProcessInspector processes;
    RunningAppsService running;
    FakeWindowActivating activator;
    FakeAppLauncher launcher;
    AppActionsService actions;
};

TEST_F(AppActionsServiceTest, ClickMinimizesActivatesOrLaunches)
{
    struct Case {
        const char* name;
        const char* app;
        bool windowOpen;
        bool windowActive;
        bool onScreen;
        QStringList activator;
        QStringList launcher;
    };
    // Minimizing happens only when the application is active and has a window on screen. An
    // application without a desktop entry can be activated through its wmclass id but never
    // launched.
    const QList<Case> cases {
        { "active with a window on screen: minimize", "editor", true, true, true, { "minimize:editor" }, {} },
        { "active without a window on screen: activate", "editor", true, true, false, { "activate:editor" }, {} },
        { "running but not active: activate", "editor", true, false, true, { "activate:editor" }, {} },
        { "running without a desktop file: activate", "xeyes", true, false, true, { "activate:wmclass:xeyes" }, {} },
        { "not running: launch", "editor", false, false, false, {}, { "launch:/apps/editor.desktop" } },
        { "not running, nothing to launch: nothing", "xeyes", false, false, false, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // xeyes has no installed entry, so it is addressed by its wmclass form, while the others
        // use their desktop ids.
        const QString id = QString::fromLatin1(c.app) == u"xeyes" ? "wmclass:xeyes" : c.app;
        if (c.windowOpen)
            openWindow(1, c.app, c.windowActive);
        if (c.onScreen)
            activator.onScreen = { id };
        actions.open(id);
        EXPECT_EQ(strings(activator.requests), strings(c.activator));
        EXPECT_EQ(strings(launcher.requests), strings(c.launcher));
    }
}

TEST_F(AppActionsServiceTest, ASecondClickBringsBackWhatTheFirstMinimized)
{
    openWindow(1, "editor", true);
    activator.onScreen = { "editor" };
    actions.open("editor");

    // The window now reports itself minimized and nothing is on screen, so the second click
    // activates instead of minimizing again.
    ClientWindow minimized = applicationWindow(1, "editor");
    minimized.minimized = true;
    windows.update(minimized);
    activator.onScreen.clear();
    actions.open("editor");
    EXPECT_EQ(strings(activator.requests), strings(QStringList { "minimize:editor", "activate:editor" }));
}

// The Start menu never minimizes what it opens, even the application in front.
TEST_F(AppActionsServiceTest, TheStartMenuBringsForwardOrLaunches)
{
    openWindow(1, "editor", true);
    activator.onScreen = { "editor" };
    // Even the active editor is only activated, the browser is launched, and an unknown id sends
    // no request.
    actions.activateOrLaunch("editor");
    actions.activateOrLaunch("browser");
    actions.activateOrLaunch("not-installed");
    EXPECT_EQ(strings(activator.requests), strings(QStringList { "activate:editor" }));
    EXPECT_EQ(strings(launcher.requests), strings(QStringList { "launch:/apps/browser.desktop" }));
}

// A pinned application's hotkey: the running one comes forward, the other starts, past the end nothing.
TEST_F(AppActionsServiceTest, APinnedIndexBringsForwardOrLaunchesThatApplication)
{
    preferences.setPinnedBundleIDs({ "editor", "browser", "not-installed" });
    openWindow(1, "editor", true);
    activator.onScreen = { "editor" };
    // Index 2 names an uninstalled entry, and 3, -1 and 8 fall outside the three pins, so only
    // indexes 0 and 1 produce requests.
    for (const int index : { 0, 1, 2, 3, -1, 8 })
        actions.activateOrLaunchPinned(index);
    EXPECT_EQ(strings(activator.requests), strings(QStringList { "activate:editor" }));
    EXPECT_EQ(strings(launcher.requests), strings(QStringList { "launch:/apps/browser.desktop" }));
}

// Nothing is ever typed into the focused window: a terminal would take Ctrl+N as text.
TEST_F(AppActionsServiceTest, NewWindowUsesTheEntrysActionOrStartsTheEntryAgain)
{
    struct Case {
        const char* name;
        const char* app;
        bool running;
        bool hasAction;
        QStringList activator;
        QStringList launcher;
    };
    const QList<Case> cases {
        { "running, with the entry's new-window action", "editor", true, true, {},
            { "newWindow:/apps/editor.desktop" } },
        { "running, no action: the entry again", "editor", true, false, {}, { "launch:/apps/editor.desktop" } },
        { "not running: launch", "editor", false, true, {}, { "launch:/apps/editor.desktop" } },
        { "running without a desktop file: brought forward", "xeyes", true, false, { "activate:wmclass:xeyes" }, {} },
        { "neither running nor installed: nothing", "xeyes", false, false, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const QString id = QString::fromLatin1(c.app) == u"xeyes" ? "wmclass:xeyes" : c.app;
        // The browser is active in every case, so the target application is never the one in
        // front.
        openWindow(2, "browser", true);
        if (c.running)
            openWindow(1, c.app, false);
        if (c.hasAction)
            launcher.newWindowActions = { editorFile };
        actions.openNewWindow(id);
        EXPECT_EQ(strings(activator.requests), strings(c.activator));
        EXPECT_EQ(strings(launcher.requests), strings(c.launcher));
    }
}

TEST_F(AppActionsServiceTest, PinsUnpinsAndReordersThePinnedList)
{
    struct Case {
        const char* name;
        QStringList before;
        std::function<void(AppActionsService&)> action;
        QStringList after;
        bool written;
    };
    // The written flag says whether the write count grew. Unpin writes even when nothing changes,
    // while pin and reorder skip no-ops. In the gathering case, moving A before B in A, B, A, C, B
    // drops both As and inserts a single A before the first B, giving A, B, C, B.
    const QList<Case> cases {
        { "pin appends", { "A", "B" }, [](auto& a) { a.pin("C"); }, { "A", "B", "C" }, true },
        { "pin of a pinned id changes nothing", { "A", "B" }, [](auto& a) { a.pin("A"); }, { "A", "B" }, false },
        { "pin of no id changes nothing", { "A" }, [](auto& a) { a.pin(""); }, { "A" }, false },
        { "unpin removes every occurrence", { "A", "B", "A" }, [](auto& a) { a.unpin("A"); }, { "B" }, true },
        { "unpin of an unpinned id still assigns", { "A", "B" }, [](auto& a) { a.unpin("C"); }, { "A", "B" }, true },
        { "move to the front", { "A", "B", "C" }, [](auto& a) { a.reorderPinned("C", "A"); }, { "C", "A", "B" }, true },
        { "move forward", { "A", "B", "C" }, [](auto& a) { a.reorderPinned("A", "C"); }, { "B", "A", "C" }, true },
        { "move before itself changes nothing", { "A", "B" }, [](auto& a) { a.reorderPinned("A", "A"); }, { "A", "B" },
            false },
        { "move of an unpinned id changes nothing", { "A", "B" }, [](auto& a) { a.reorderPinned("X", "A"); },
            { "A", "B" }, false },
        { "move before an unpinned id changes nothing", { "A", "B" }, [](auto& a) { a.reorderPinned("A", "X"); },
            { "A", "B" }, false },
        { "move gathers every occurrence before the first target", { "A", "B", "A", "C", "B" },
            [](auto& a) { a.reorderPinned("A", "B"); }, { "A", "B", "C", "B" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.setPinnedBundleIDs(c.before);
        // The count is read after setPinnedBundleIDs, so only the action's own write is compared.
        const int writes = defaults.writes;
        c.action(actions);
        EXPECT_EQ(strings(preferences.pinnedBundleIDs()), strings(c.after));
        EXPECT_EQ(defaults.writes > writes, c.written);
    }
}

// Only what discovery reads as an installed application's entry is pinned, under its id.
TEST_F(AppActionsServiceTest, ADroppedDesktopEntryIsPinnedAsDiscoveryKnowsIt)
{
    InstalledApp copy = installedApp("", "/tmp/editor-copy.desktop");
    // Both dropped entries are known to the source only by path. After the installed editor is
    // also given the exec "editor", the copy matches it while the stranger matches nothing.
    copy.exec = { "editor" };
    InstalledApp stranger = installedApp("", "/tmp/stranger.desktop");
    stranger.exec = { "stranger" };
    source->entries = { { copy.url, copy }, { stranger.url, stranger } };
    source->apps[0].exec = { "editor" };
    QSignalSpy scanned(&discovery, &AppDiscoveryService::appsChanged);
    discovery.rescan();
    ASSERT_TRUE(scanned.wait(5000));

    for (const QString path : { "/tmp/stranger.desktop", "/tmp/notes.txt", "/tmp/editor-copy.desktop" })
        actions.pinDesktopEntry(path);
    // Pinning finishes asynchronously, so the test waits for the first pin and then 100 ms more,
    // which lets a late wrong pin show up in the check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preferences.pinnedBundleIDs().isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(strings(preferences.pinnedBundleIDs()), strings({ "editor" }));
}

TEST_F(AppActionsServiceTest, OpensDocumentsAndShortcutsWithTheApplication)
{
    // The home folder as a file URL, which is what "~" and "~/" targets are expected to expand to.
    const QString home = QUrl::fromLocalFile(QDir::homePath()).toString();
    struct Case {
        const char* name;
        const char* app;
        QString target;
        QStringList requests;
    };
    // Targets are trimmed. Absolute paths and home paths become file URLs, while addresses pass
    // through unchanged. An app with a desktop file gets a launch request of the form desktop
    // path, colon, URL, and one without it falls back to an open request. Blank, relative,
    // other-user home, Qt resource and unparseable targets send nothing.
    const QList<Case> cases {
        { "an address", "editor", "https://example.org/a?b=1",
            { "launch:/apps/editor.desktop:https://example.org/a?b=1" } },
        { "an absolute path, trimmed", "editor", "  /tmp/notes.txt\n",
            { "launch:/apps/editor.desktop:file:///tmp/notes.txt" } },
        { "a file address", "editor", "file:///etc/hosts", { "launch:/apps/editor.desktop:file:///etc/hosts" } },
        { "a path in the home folder", "editor", "~/Documents/notes.txt",
            { "launch:/apps/editor.desktop:" + home + "/Documents/notes.txt" } },
        { "the home folder", "editor", "~", { "launch:/apps/editor.desktop:" + home } },
        { "without a desktop file: the default application", "wmclass:xeyes", "/tmp/notes.txt",
            { "open:file:///tmp/notes.txt" } },
        { "blank: nothing", "editor", " \t\n", {} },
        { "a relative path: nothing", "editor", "Documents/notes.txt", {} },
        { "another user's home: nothing", "editor", "~guest/notes.txt", {} },
        { "a Qt resource path: nothing", "editor", ":/icons/app.png", {} },
        { "an address that does not parse: nothing", "editor", "http://[::1/x", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.requests.clear();
        actions.openShortcut({ "id", "name", c.target }, c.app);
        EXPECT_EQ(strings(launcher.requests), strings(c.requests));
    }
}

TEST_F(AppActionsServiceTest, MenuOperations)
{
    const QList<PinnedShortcut> editorShortcuts { { "1", "Notes", "~/notes.txt" },
        { "2", "Site", "https://example.org" } };
    // Shortcuts are stored per application id, and an id without any gets an empty list.
    preferences.setPinnedShortcuts({ { "editor", editorShortcuts } });
    EXPECT_EQ(actions.pinnedShortcuts("editor"), editorShortcuts);
    EXPECT_TRUE(actions.pinnedShortcuts("browser").isEmpty());

    openWindow(1, "editor", true);
    // Only the editor has a window, so only it receives a close. Likewise, only an installed id
    // has a desktop file to reveal in the file manager.
    actions.quit("editor");
    actions.quit("browser");
    EXPECT_EQ(strings(activator.requests), strings(QStringList { "close:editor" }));

    actions.showInFileManager("editor");
    actions.showInFileManager("org.gone.App");
    EXPECT_EQ(strings(launcher.requests), strings(QStringList { "reveal:/apps/editor.desktop" }));
}

} // namespace
