/*
 * Declares the libpulse calls Pellux makes and a table that holds one function pointer for each of
 * them. The X-macro list is expanded twice: here, to declare the members, and in PulseLibrary.cpp,
 * to look up each one by name. Adding a name to the list therefore creates the member and resolves
 * it, and leaves it null if it is missing. The pulse headers supply the types the pointers are
 * declared with. Callers reach the table through pulse(), and every call site goes through a
 * pointer rather than linking to libpulse by name.
 */
#pragma once

#include <pulse/context.h>
#include <pulse/glib-mainloop.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

// The libpulse functions Pellux calls, by their names without the "pa_" prefix.
#define PELLUX_PULSE_FUNCTIONS(X)                                                                                      \
    X(context_connect)                                                                                                 \
    X(context_disconnect)                                                                                              \
    X(context_errno)                                                                                                   \
    X(context_get_server_info)                                                                                         \
    X(context_get_sink_info_by_index)                                                                                  \
    X(context_get_sink_info_list)                                                                                      \
    X(context_get_sink_input_info_list)                                                                                \
    X(context_get_state)                                                                                               \
    X(context_move_sink_input_by_index)                                                                                \
    X(context_new_with_proplist)                                                                                       \
    X(context_set_default_sink)                                                                                        \
    X(context_set_sink_mute_by_index)                                                                                  \
    X(context_set_sink_volume_by_index)                                                                                \
    X(context_set_state_callback)                                                                                      \
    X(context_set_subscribe_callback)                                                                                  \
    X(context_subscribe)                                                                                               \
    X(context_unref)                                                                                                   \
    X(operation_unref)                                                                                                 \
    X(proplist_free)                                                                                                   \
    X(proplist_gets)                                                                                                   \
    X(proplist_new)                                                                                                    \
    X(proplist_sets)                                                                                                   \
    X(glib_mainloop_free)                                                                                              \
    X(glib_mainloop_get_api)                                                                                           \
    X(glib_mainloop_new)                                                                                               \
    X(threaded_mainloop_free)                                                                                          \
    X(threaded_mainloop_get_api)                                                                                       \
    X(threaded_mainloop_lock)                                                                                          \
    X(threaded_mainloop_new)                                                                                           \
    X(threaded_mainloop_set_name)                                                                                      \
    X(threaded_mainloop_start)                                                                                         \
    X(threaded_mainloop_stop)                                                                                          \
    X(threaded_mainloop_unlock)

// libpulse, opened when the volume item first connects rather than when Pellux starts: with the
// codec libraries it pulls in, it costs about 1.5 MiB of memory that a bar without the volume item
// never needs. It stays open for the rest of the process, as libpulse expects.
struct PulseLibrary {
    // Null when libpulse (or its GLib main loop) is not installed; opened once, on any thread.
    static const PulseLibrary* open();

// Each member gets the exact type of the libpulse function it stands for: context_connect, for
// example, has the type decltype(&::pa_context_connect), so calls through it are checked like
// direct calls. A member stays null until load finds the symbol, and a table with any null member
// is never returned.
#define PELLUX_PULSE_MEMBER(name) decltype(&::pa_##name) name = nullptr;
    // Expands to one pointer member for each name in the list, in the order of the list.
    PELLUX_PULSE_FUNCTIONS(PELLUX_PULSE_MEMBER)
#undef PELLUX_PULSE_MEMBER
};

// The library open() found; only for code that runs once open() has succeeded.
inline const PulseLibrary& pulse()
{
    // Each call goes through open(). After the first call, open() only returns the static it kept,
    // so no symbol is looked up again. PulseAudioSystem calls pulse() only after start() has seen
    // open() succeed.
    return *PulseLibrary::open();
}
