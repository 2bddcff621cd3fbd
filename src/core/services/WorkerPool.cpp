#include "WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Long enough that a burst of requests reuses its threads, short enough that an idle Pellux holds none.
constexpr std::chrono::seconds idleExpiry { 30 };

// Work of every pool, queued or running. Never destroyed: a pool's threads may outlive main().
struct Outstanding {
    std::mutex mutex;
    std::condition_variable none;
    std::size_t count = 0;

    void add(std::size_t tasks)
    {
        const std::lock_guard lock(mutex);
        count += tasks;
    }

    void remove(std::size_t tasks)
    {
        const std::lock_guard lock(mutex);
        count -= tasks;
        if (count == 0)
            none.notify_all();
    }
};

Outstanding& outstanding()
{
    static auto* const work = new Outstanding;
    return *work;
}

} // namespace

struct WorkerPool::State {
    explicit State(int maxThreads)
        : maxThreads(maxThreads)
    {
    }

    const int maxThreads;
    std::mutex mutex;
    std::condition_variable workArrived;
    std::condition_variable becameIdle;
    std::deque<std::function<void()>> queue;
    int threads = 0;
    int waitingThreads = 0;
    int running = 0;
    bool stopped = false;
};

WorkerPool::WorkerPool(int maxThreads)
    : m_state(std::make_shared<State>(std::max(1, maxThreads)))
{
}

WorkerPool::~WorkerPool()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->stopped = true;
        dropped.swap(m_state->queue);
    }
    m_state->workArrived.notify_all();
    m_state->becameIdle.notify_all();
    outstanding().remove(dropped.size());
    // `dropped` goes here, outside the lock: a task's captures may do work of their own when destroyed.
}

void WorkerPool::start(std::function<void()> task)
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->stopped)
        return;
    m_state->queue.push_back(std::move(task));
    outstanding().add(1);
    const bool needsThread = m_state->queue.size() > std::size_t(m_state->waitingThreads);
    if (needsThread && m_state->threads < m_state->maxThreads && spawnThread())
        return;
    lock.unlock();
    m_state->workArrived.notify_one();
}

// Out of threads, the task waits for one that is running, or for the next request to try again.
bool WorkerPool::spawnThread()
{
    try {
        std::thread(work, m_state).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++m_state->threads;
    return true;
}

bool WorkerPool::waitForIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->becameIdle.wait_for(
        lock, timeout, [this] { return m_state->queue.empty() && m_state->running == 0; });
}

bool WorkerPool::waitForAllWork(std::chrono::milliseconds timeout)
{
    Outstanding& work = outstanding();
    std::unique_lock lock(work.mutex);
    return work.none.wait_for(lock, timeout, [&work] { return work.count == 0; });
}

void WorkerPool::work(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    while (true) {
        ++state->waitingThreads;
        const bool hasWork
            = state->workArrived.wait_for(lock, idleExpiry, [&] { return !state->queue.empty() || state->stopped; });
        --state->waitingThreads;
        if (!hasWork || state->stopped)
            break;
        std::function<void()> task = std::move(state->queue.front());
        state->queue.pop_front();
        ++state->running;
        lock.unlock();
        task();
        task = nullptr;
        outstanding().remove(1);
        lock.lock();
        --state->running;
        if (state->running == 0 && state->queue.empty())
            state->becameIdle.notify_all();
    }
    --state->threads;
}
