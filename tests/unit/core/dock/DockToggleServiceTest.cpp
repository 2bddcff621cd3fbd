/*
 * Tests DockToggleService with a fake defaults store and a recording runner in place of launching
 * programs. The service takes commands from a fixed DockCommands value and runs them off the
 * caller's thread. waitForCommands lets a test wait for the queue to drain before reading what
 * ran. The tests cover which list runs for hide, restore and sync, what is stored under the pellux
 * keys, logging of commands that cannot start, and an unknown desktop.
 */
#include "core/features/dock/DockToggleService.h"
#include "fakes/FakeUserDefaults.h"
#include "support/CategoryLog.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Two hide commands and three restore commands; the index arithmetic in the tests below depends on
// these counts.
const QList<ShellCommand> hideList { { "panelctl", { "hide", "a" } }, { "panelctl", { "hide", "b" } } };
const QList<ShellCommand> restoreList { { "panelctl", { "show", "a" } }, { "panelctl", { "show", "b" } },
    { "panelctl", { "reload" } } };

DockCommands testCommands()
{
    DockCommands commands { hideList, restoreList, {} };
    // Each orientation gives two commands, a move and a reload, so every sync that actually runs
    // adds two entries.
    commands.sync = [](const QString& orientation) {
        return QList<ShellCommand> { { "panelctl", { "move", orientation } }, { "panelctl", { "reload" } } };
    };
    return commands;
}

// Records every command it is given, from the service's queue; programs in `missing` cannot start.
struct Runner {
    // Called on the service's worker thread, hence the mutex. It returns false, as for a program
    // that cannot start, when the command's first argument is listed in missing.
    bool run(const ShellCommand& command)
    {
        QMutexLocker lock(&mutex);
        ran.append(command);
        return !missing.contains(command.arguments.value(0));
    }
    QList<ShellCommand> commands()
    {
        QMutexLocker lock(&mutex);
        return ran;
    }

    QMutex mutex;
    QList<ShellCommand> ran;
    QStringList missing;
};

struct Harness {
    // Members are built in declaration order, so defaults and runner exist before service takes
    // them, and service is destroyed first.
    explicit Harness(DockCommands commands = testCommands())
        : service(
            defaults, std::move(commands), [this](const ShellCommand& c) { return runner.run(c); },
            QStringLiteral("Test"))
    {
    }
    // Fails the test if the queue does not drain within five seconds, then returns a copy of every
    // command run so far.
    QList<ShellCommand> ranAfterAll()
    {
        EXPECT_TRUE(service.waitForCommands(5s));
        return runner.commands();
    }

    FakeUserDefaults defaults;
    Runner runner;
    DockToggleService service;
};

TEST(DockToggleService, HideRunsTheHideListInOrderAndRecordsIt)
{
    Harness h;
    EXPECT_FALSE(h.service.isDockHidden());
    h.service.hideDock();
    EXPECT_TRUE(h.service.isDockHidden());
    EXPECT_EQ(h.defaults.values.value("pellux.dockHidden"), QVariant(true));
    EXPECT_EQ(h.ranAfterAll(), hideList);
}

TEST(DockToggleService, RestoreRunsTheRestoreListAndForgetsTheOrientation)
{
    Harness h;
    h.service.hideDock();
    h.service.syncDock(QStringLiteral("left"));
    h.service.restoreDock();
    EXPECT_FALSE(h.service.isDockHidden());
    EXPECT_EQ(h.defaults.values.value("pellux.dockHidden"), QVariant(false));
    EXPECT_FALSE(h.defaults.values.contains("pellux.dockOrientation"));
    // The log holds the two hide commands, then the two sync commands, then the restore list;
    // skipping the first four leaves only the restore list.
    EXPECT_EQ(h.ranAfterAll().mid(hideList.size() + 2), restoreList);
}

TEST(DockToggleService, SyncRunsOnlyWhenTheOrientationChanges)
{
    Harness h;
    h.service.syncDock(QStringLiteral("left"));
    h.service.syncDock(QStringLiteral("left"));
    EXPECT_EQ(h.defaults.values.value("pellux.dockOrientation"), QVariant("left"));
    // The repeated "left" runs nothing, so only one sync's two commands appear.
    EXPECT_EQ(h.ranAfterAll().size(), 2);
    h.service.syncDock(QStringLiteral("right"));
    EXPECT_EQ(h.ranAfterAll().size(), 4);
    h.service.restoreDock();
    // Restoring forgot the orientation, so "right" runs again: 4 + 3 restore + 2 gives nine
    // entries, with the move at index 7.
    h.service.syncDock(QStringLiteral("right"));
    const QList<ShellCommand> ran = h.ranAfterAll();
    ASSERT_EQ(ran.size(), 4 + restoreList.size() + 2);
    EXPECT_EQ(ran.at(4 + restoreList.size()), (ShellCommand { "panelctl", { "move", "right" } }));
}

// The runner reports what it could not start; the service logs each and goes on.
TEST(DockToggleService, ACommandThatCannotRunIsLoggedAndTheOthersStillRun)
{
    const CategoryLog log("app.pellux.Pellux.dock");
    Harness h;
    // Both hide commands start with "hide", so both fail; no restore command does.
    h.runner.missing = { QStringLiteral("hide") };
    h.service.hideDock();
    EXPECT_EQ(h.ranAfterAll(), hideList);
    // A failed command does not undo the recorded hidden state.
    EXPECT_TRUE(h.service.isDockHidden());
    EXPECT_EQ(log.lines(),
        (QStringList { "error Dock command failed: panelctl hide a", "error Dock command failed: panelctl hide b" }));
    h.service.restoreDock();
    h.ranAfterAll();
    // All restore commands start, so no further lines are logged.
    EXPECT_EQ(log.lines().size(), 2);
}

// A command that hangs holds up only the commands after it, never the caller.
TEST(DockToggleService, CommandsNeverRunOnTheCallersThread)
{
    QSemaphore release;
    QSemaphore started;
    FakeUserDefaults defaults;
    const Qt::HANDLE caller = QThread::currentThreadId();
    // Written on the worker thread and read only after waitForCommands has succeeded.
    Qt::HANDLE ranOn = nullptr;
    DockToggleService service(
        defaults, testCommands(),
        [&](const ShellCommand&) {
            ranOn = QThread::currentThreadId();
            started.release();
            release.acquire();
            return true;
        },
        QStringLiteral("Test"));
    service.hideDock();
    service.restoreDock();
    // Only the first hide command has started, and it is blocked. Both calls have already
    // returned, and the state already reflects the restore.
    EXPECT_TRUE(started.tryAcquire(1, 5000));
    EXPECT_FALSE(service.isDockHidden());
    EXPECT_FALSE(service.waitForCommands(50ms));
    // One permit per queued command: two hide commands plus three restore commands.
    release.release(int(hideList.size() + restoreList.size()));
    EXPECT_TRUE(service.waitForCommands(5s));
    EXPECT_NE(ranOn, caller);
}

TEST(DockToggleService, AnUnknownDesktopRunsNothing)
{
    // forDesktop("openbox") yields empty lists, so canHideDock is false and no call queues
    // anything.
    Harness h(DockCommands::forDesktop(QStringLiteral("openbox")));
    EXPECT_FALSE(h.service.canHideDock());
    h.service.hideDock();
    h.service.syncDock(QStringLiteral("left"));
    h.service.restoreDock();
    EXPECT_TRUE(h.ranAfterAll().isEmpty());
}

} // namespace
