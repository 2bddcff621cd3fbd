/*
 * Tests WorkerPool by holding tasks on a Gate, so running work can be counted and kept busy, then
 * releasing it and checking what finished. The tests cover the cap on concurrent tasks and running
 * off the calling thread. They also check that destruction leaves queued work unrun while a
 * running task still completes, and that waitForIdle gives up after its timeout.
 */
#include "core/services/WorkerPool.h"

#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A task that stays running until released.
struct Gate {
    // Each task releases one permit here as it starts, so acquiring N permits proves that N tasks
    // are running at the same time.
    QSemaphore entered;
    // Each task blocks here until the test hands out one permit for it.
    QSemaphore released;

    std::function<void()> task(std::atomic<int>& done)
    {
        // The lambda captures this and done by reference, so the Gate and the counter must outlive
        // every task it returns.
        return [this, &done] {
            entered.release();
            released.acquire();
            ++done;
        };
    }
};

} // namespace

TEST(WorkerPool, RunsTasksOffTheCallingThreadAtMostMaxThreadsAtOnce)
{
    WorkerPool pool(2);
    Gate gate;
    std::atomic<int> done = 0;
    std::atomic<bool> onCaller = false;
    const QThread* caller = QThread::currentThread();
    for (int i = 0; i < 3; ++i)
        pool.start([&, task = gate.task(done)] {
            onCaller = onCaller || QThread::currentThread() == caller;
            task();
        });
    // With a cap of two, exactly two tasks must have entered within five seconds.
    ASSERT_TRUE(gate.entered.tryAcquire(2, 5000));
    // Another 200 ms without a third entry shows that the third task is waiting behind the two
    // blocked ones.
    EXPECT_FALSE(gate.entered.tryAcquire(1, 200)) << "a third thread started";
    // A zero timeout only checks that the pool is busy at this moment.
    EXPECT_FALSE(pool.waitForIdle(0ms));

    // Three permits free the two running tasks and also the queued one, which then enters and
    // passes the gate at once.
    gate.released.release(3);
    EXPECT_TRUE(pool.waitForIdle(5000ms));
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(onCaller);
}

TEST(WorkerPool, DestructionDropsQueuedWorkAndNeverWaitsForRunningWork)
{
    auto gate = std::make_shared<Gate>();
    std::atomic<int> done = 0;
    std::atomic<bool> queuedRan = false;
    {
        WorkerPool pool(1);
        pool.start(gate->task(done));
        pool.start([&queuedRan] { queuedRan = true; });
        ASSERT_TRUE(gate->entered.tryAcquire(1, 5000));
    }
    // The pool is gone while its one task is still blocked: destruction returned without it, and
    // the process still counts it as work outstanding. The dropped task is not counted.
    EXPECT_EQ(done, 0);
    // The pool is already destroyed, yet the static waitForAllWork still counts the blocked task
    // as outstanding.
    EXPECT_FALSE(WorkerPool::waitForAllWork(50ms));
    gate->released.release();
    EXPECT_TRUE(WorkerPool::waitForAllWork(5000ms));
    EXPECT_EQ(done, 1) << "the running task finished on its own";
    // The pause gives the queued task time to run if it had been kept, so the check below is
    // meaningful.
    QThread::msleep(50);
    EXPECT_FALSE(queuedRan);
}

TEST(WorkerPool, WaitForIdleGivesUpAfterItsBound)
{
    WorkerPool pool(1);
    Gate gate;
    std::atomic<int> done = 0;
    pool.start(gate.task(done));
    ASSERT_TRUE(gate.entered.tryAcquire(1, 5000));
    EXPECT_FALSE(pool.waitForIdle(50ms));
    gate.released.release();
    EXPECT_TRUE(pool.waitForIdle(5000ms));
}
