#include "app/Relauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The executable's path is handed over as it is: a quote or a semicolon in it is never a command.
TEST(Relauncher, StartsTheSameExecutableWithoutAShell)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("it's \"here\"; touch pwned"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString marker = dir.filePath("started");
    const QString executable = folder + "/pellux";
    QFile script(executable);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written whole, then renamed: the test never reads a marker the shell has only begun.
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(Relauncher::relaunch(executable));
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(marker) && timer.elapsed() < 5000)
        QThread::msleep(20);

    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(started.readAll()).split('\n', Qt::SkipEmptyParts),
        Relauncher::arguments(QCoreApplication::applicationPid()));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("pwned")));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
}

TEST(Relauncher, ReadsOnlyItsOwnRequest)
{
    const auto request = Relauncher::request(Relauncher::arguments(4242));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->delaySeconds, 1);
    EXPECT_EQ(request->previousPid, 4242);
    const QList<QStringList> refused {
        {},
        { "state" },
        { "--relaunch-delay", "1" },
        { "--relaunch-delay", "1", "--relaunch-after", "x" },
        { "--relaunch-delay", "1", "--relaunch-after", "0" },
        { "--relaunch-after", "1", "--relaunch-delay", "1" },
    };
    for (const QStringList& args : refused)
        EXPECT_FALSE(Relauncher::request(args)) << args.join(' ').toStdString();
    EXPECT_EQ(Relauncher::request({ "--relaunch-delay", "99999", "--relaunch-after", "5" })->delaySeconds, 10);
}

// The old Pellux may take longer than the new one's first second to let go of the session.
TEST(Relauncher, WaitsForThePreviousProcessToEnd)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), { QStringLiteral("0.5") });
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 pid = sleeper.processId();
    EXPECT_FALSE(Relauncher::waitForExit(pid, std::chrono::milliseconds(100)));
    // Ended but not yet reaped by its parent: a zombie counts as gone.
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(Relauncher::waitForExit(pid, std::chrono::seconds(5)));
    EXPECT_LT(timer.elapsed(), 4000);
    sleeper.waitForFinished();
}

} // namespace
