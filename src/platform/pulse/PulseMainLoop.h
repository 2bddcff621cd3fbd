#pragma once

#include <functional>
#include <memory>

struct pa_mainloop_api;

// The loop libpulse runs its callbacks on. Qt on GLib already runs GLib's default context on the
// main thread, so libpulse joins it and everything stays on that thread; an application whose Qt
// runs without GLib (QT_NO_GLIB) gets libpulse's own thread instead, and then every call into the
// context needs the loop's lock and every result has to travel back to the main thread.
class PulseMainLoop {
public:
    enum class Kind {
        // GLib's main context when Qt runs on it, libpulse's own thread otherwise.
        FollowQt,
        OwnThread,
    };

    static std::unique_ptr<PulseMainLoop> create(Kind kind = Kind::FollowQt);
    virtual ~PulseMainLoop() = default;

    virtual pa_mainloop_api* api() = 0;
    // Runs `call` while libpulse's callbacks cannot run.
    virtual void locked(const std::function<void()>& call) = 0;
    // True when libpulse calls back on the main thread.
    virtual bool sharesMainThread() const = 0;
};
