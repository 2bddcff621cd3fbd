/*
 * Loads libpulse at run time and resolves every function named in PELLUX_PULSE_FUNCTIONS. If the
 * library or any of the functions is missing, a warning is logged and no library is returned.
 */
#include "PulseLibrary.h"

#include <QLoggingCategory>

#include <dlfcn.h>

Q_DECLARE_LOGGING_CATEGORY(lcPulse)

namespace {

std::optional<PulseLibrary> load()
{
    // The GLib loop's library depends on libpulse, so its handle finds every function.
    void* handle = dlopen("libpulse-mainloop-glib.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(lcPulse, "libpulse could not be loaded (%s); no volume is shown", dlerror());
        return std::nullopt;
    }
    PulseLibrary library;
    bool complete = true;
// Looks up "pa_" plus each name; a single missing function makes the whole library count as
// absent.
#define PELLUX_PULSE_RESOLVE(name)                                                                                     \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "pa_" #name));                               \
    complete = complete && library.name;
    PELLUX_PULSE_FUNCTIONS(PELLUX_PULSE_RESOLVE)
#undef PELLUX_PULSE_RESOLVE
    if (!complete) {
        qCWarning(lcPulse, "libpulse lacks functions Pellux needs; no volume is shown");
        return std::nullopt;
    }
    return library;
}

} // namespace

const PulseLibrary* PulseLibrary::open()
{
    // A function-local static is initialised only once, even with several threads, so a failed
    // load is also remembered and never tried again.
    static const std::optional<PulseLibrary> library = load();
    return library ? &*library : nullptr;
}
