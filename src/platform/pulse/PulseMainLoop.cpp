/*
 * Picks and owns the loop libpulse runs on: with FollowQt and a GLib-based Qt dispatcher, a GLib
 * main loop on the default context; otherwise libpulse's threaded loop, started on its own thread.
 * Callers take the pa_mainloop_api from api(), wrap every call into libpulse in locked(), and ask
 * sharesMainThread() whether results arrive on the main thread.
 */
#include "PulseMainLoop.h"
#include "PulseLibrary.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace {

class GlibLoop final : public PulseMainLoop {
public:
    GlibLoop()
        : m_loop(pulse().glib_mainloop_new(nullptr))
    {
    }
    ~GlibLoop() override { pulse().glib_mainloop_free(m_loop); }

    pa_mainloop_api* api() override { return pulse().glib_mainloop_get_api(m_loop); }
    // Nothing to lock: the callbacks run on this same thread, so none can run while `call` does.
    void locked(const std::function<void()>& call) override { call(); }
    bool sharesMainThread() const override { return true; }

private:
    pa_glib_mainloop* m_loop;
};

class ThreadedLoop final : public PulseMainLoop {
public:
    ThreadedLoop()
        : m_loop(pulse().threaded_mainloop_new())
    {
        pulse().threaded_mainloop_set_name(m_loop, "pellux-pulse");
        // Started at once, so callbacks may run from here on and callers need locked() before
        // touching the context.
        pulse().threaded_mainloop_start(m_loop);
    }
    ~ThreadedLoop() override
    {
        // Stopped before freed, so the loop's thread has ended before its memory goes.
        pulse().threaded_mainloop_stop(m_loop);
        pulse().threaded_mainloop_free(m_loop);
    }

    pa_mainloop_api* api() override { return pulse().threaded_mainloop_get_api(m_loop); }
    void locked(const std::function<void()>& call) override
    {
        pulse().threaded_mainloop_lock(m_loop);
        call();
        pulse().threaded_mainloop_unlock(m_loop);
    }
    bool sharesMainThread() const override { return false; }

private:
    pa_threaded_mainloop* m_loop;
};

bool mainThreadRunsGlib()
{
    // Asks about the thread calling create(), so create() must run on the main thread for the
    // answer to describe it.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

} // namespace

std::unique_ptr<PulseMainLoop> PulseMainLoop::create(Kind kind)
{
    if (kind == Kind::FollowQt && mainThreadRunsGlib())
        return std::make_unique<GlibLoop>();
    return std::make_unique<ThreadedLoop>();
}
