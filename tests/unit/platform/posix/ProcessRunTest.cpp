/*
 * runViaProcess reports whether a ShellCommand started and ended normally: the exit status is
 * ignored, while a missing or non-executable program, a crash or a hang ends in false.
 */
#include "platform/posix/ProcessRun.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(ProcessRun, TellsWhetherTheProgramCouldRunToItsEnd)
{
    struct Case {
        const char* name;
        ShellCommand command;
        bool ran;
    };
    const Case cases[] = {
        { "runs to its end", { "/bin/true", {} }, true },
        { "a failing exit status is not looked at", { "/bin/false", {} }, true },
        { "found on PATH", { "true", {} }, true },
        { "missing program", { "/nonexistent/panelctl", { "hide" } }, false },
        { "not a program", { "/etc/hostname", {} }, false },
        { "crashes", { "/bin/sh", { "-c", "kill -SEGV $$" } }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(runViaProcess(c.command), c.ran) << c.name;
}

TEST(ProcessRun, AProgramThatHangsIsKilledAfterTheTimeout)
{
    QElapsedTimer timer;
    timer.start();
    // The 300 ms timeout stops a 30 s sleep; five seconds is a generous bound.
    EXPECT_FALSE(runViaProcess({ "/bin/sleep", { "30" } }, 300ms));
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
