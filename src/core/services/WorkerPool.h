#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Pellux's own worker threads for work that may block (reading the user's files, asking the
// display server). Qt's global thread pool is left to Qt, which scales images on it while painting:
// work of ours parked there could stall a paint. Threads start when work comes and end after a
// while without work.
//
// Destroying the pool drops the work not yet started and never waits for the work running: that
// work finishes on its own, holding what it needs. Whoever must wait (before closing the display
// connection, say) calls waitForIdle() with a bound first.
class WorkerPool {
public:
    explicit WorkerPool(int maxThreads);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void start(std::function<void()> task);
    // True once nothing is queued or running; false when `timeout` passed first.
    bool waitForIdle(std::chrono::milliseconds timeout) const;
    // The same for every pool of the process, those destroyed with work still running included.
    static bool waitForAllWork(std::chrono::milliseconds timeout);

private:
    struct State;
    // With the state's lock held.
    bool spawnThread();
    static void work(const std::shared_ptr<State>& state);

    // Shared with the threads, which may outlive the pool.
    std::shared_ptr<State> m_state;
};
