/*
 * Checks CoalescingTimer, which turns bursts of poke calls into timeout signals. It fires once the
 * pokes pause for the first duration, fires at least once per second duration while they never
 * pause, and stop drops a pending timeout. Each test drives the timer by running the real event
 * loop.
 */
#include "core/services/CoalescingTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs the event loop for ms milliseconds so the timer's events are delivered. Each processEvents
// call returns within 5 ms, so the clock is checked often.
void spinFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(CoalescingTimer, ABurstWithPausesMakesOneTimeout)
{
    CoalescingTimer timer(100ms, 1000ms);
    QSignalSpy fired(&timer, &CoalescingTimer::timeout);
    for (int i = 0; i < 5; ++i) {
        timer.poke();
        spinFor(20);
    }
    // The five pokes come 20 ms apart, so each lands inside the 100 ms quiet window, and the 1000
    // ms limit is still far off.
    EXPECT_EQ(fired.size(), 0) << "fired while the burst went on";
    EXPECT_TRUE(fired.wait(2000));
    // The extra 300 ms shows that no second timeout follows the first.
    spinFor(300);
    EXPECT_EQ(fired.size(), 1);
}

TEST(CoalescingTimer, ABurstThatNeverPausesIsStillAnsweredEveryMaxWait)
{
    CoalescingTimer timer(100ms, 300ms);
    QSignalSpy fired(&timer, &CoalescingTimer::timeout);
    // Pokes every 40 ms for 1.2 s: never the 100 ms of quiet.
    QElapsedTimer storm;
    storm.start();
    while (storm.elapsed() < 1200) {
        timer.poke();
        spinFor(40);
    }
    // With a 300 ms limit, 1.2 s of pokes must fire at least twice, even though the 100 ms pause
    // never comes.
    EXPECT_GE(fired.size(), 2) << "only " << fired.size() << " timeouts during the storm";
    timer.poke();
    // The count is taken after the last poke, so exactly one more timeout must answer it.
    const qsizetype beforeLastPoke = fired.size();
    EXPECT_TRUE(fired.wait(2000)) << "the last poke is answered too";
    spinFor(400);
    EXPECT_EQ(fired.size(), beforeLastPoke + 1);
}

TEST(CoalescingTimer, StopForgetsThePendingBurst)
{
    CoalescingTimer timer(50ms, 100ms);
    QSignalSpy fired(&timer, &CoalescingTimer::timeout);
    timer.poke();
    EXPECT_TRUE(timer.isPending());
    timer.stop();
    EXPECT_FALSE(timer.isPending());
    spinFor(200);
    EXPECT_EQ(fired.size(), 0);
}
