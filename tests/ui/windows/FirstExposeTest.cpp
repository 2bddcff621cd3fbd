/*
 * Tests afterFirstExposed, which runs a callback once: either after the first of several windows
 * is exposed, or after the timeout while none is. The callback never runs once its context object
 * is destroyed. Bar creates a native window without showing it, so the window handles exist but
 * stay unexposed until shown.
 */
#include "ui/windows/FirstExpose.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct Bar {
    Bar()
    {
        widget.setGeometry(0, 0, 200, 48);
        // winId forces a native window, so windowHandle is non-null before show.
        widget.winId();
    }
    QWidget widget;
    QWindow* window() { return widget.windowHandle(); }
};

TEST(FirstExposeTest, RunsOnceAfterTheFirstOfTheWindowsIsShown)
{
    Bar first, second;
    int runs = 0;
    QObject context;
    // A 60 s timeout cannot fire during the test, so only an exposure can trigger the run.
    afterFirstExposed({ first.window(), second.window() }, 60'000, &context, [&] { ++runs; });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing before a bar is on screen";
    second.widget.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 1'000));
    first.widget.show();
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);
}

TEST(FirstExposeTest, RunsAtTheLatestWhileNoWindowIsShownAndNeverOnceItsContextHasGone)
{
    Bar hidden;
    int runs = 0;
    QObject context;
    afterFirstExposed({ hidden.window() }, 30, &context, [&] { ++runs; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 1'000));
    hidden.widget.show();
    QTest::qWait(50);
    EXPECT_EQ(runs, 1) << "once, not again when the bar comes";

    auto gone = std::make_unique<QObject>();
    // With no windows only the 30 ms timeout is left. Destroying the context before it fires must
    // cancel the call.
    afterFirstExposed({}, 30, gone.get(), [&] { ++runs; });
    gone.reset();
    QTest::qWait(80);
    EXPECT_EQ(runs, 1);
}

} // namespace
