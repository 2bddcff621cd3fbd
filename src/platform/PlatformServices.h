#pragma once

#include "core/ports/AppLauncher.h"
#include "core/ports/ApplicationSource.h"
#include "core/ports/AudioSystem.h"
#include "core/ports/BundleFileReading.h"
#include "core/ports/ClockEvents.h"
#include "core/ports/GlobalClickWatch.h"
#include "core/ports/IconLoading.h"
#include "core/ports/KeyboardLayouts.h"
#include "core/ports/LauncherEntrySource.h"
#include "core/ports/PanelWindowing.h"
#include "core/ports/PowerSource.h"
#include "core/ports/PrivacyPermissions.h"
#include "core/ports/ProcessInspector.h"
#include "core/ports/WiFiInterface.h"
#include "core/ports/WindowCapture.h"
#include "core/ports/WindowEnumerating.h"
#include "core/ports/WindowSystem.h"
#include "core/services/LaunchRecord.h"

#include <memory>

class WorkerPool;

// The backends Pellux runs on, chosen once at start.
struct PlatformServices {
    std::shared_ptr<PanelWindowing> panelWindowing;
    std::shared_ptr<WindowSystem> windowSystem;
    std::shared_ptr<ProcessInspector> processInspector;
    std::shared_ptr<ApplicationSource> applicationSource;
    std::shared_ptr<LauncherEntrySource> launcherEntrySource;
    std::shared_ptr<const BundleFileReading> bundleFiles;
    std::shared_ptr<const IconLoading> iconLoader;
    std::shared_ptr<AppLauncher> appLauncher;
    // The startup ids of the launches made through `appLauncher`.
    std::shared_ptr<LaunchRecord> launches;
    std::shared_ptr<GlobalClickWatch> globalClickWatch;
    std::shared_ptr<WindowCapture> windowCapture;
    std::shared_ptr<const WindowEnumerating> windowEnumerating;
    std::shared_ptr<PowerSource> powerSource;
    std::shared_ptr<KeyboardLayouts> keyboardLayouts;
    // Whatever tells that the wall clock moved: waking from sleep, a set clock, a new time zone.
    QList<std::shared_ptr<ClockEvents>> clockEvents;
    std::shared_ptr<AudioSystem> audioSystem;
    std::shared_ptr<WiFiInterface> wifiInterface;
    std::shared_ptr<const PrivacyPermissions> privacyPermissions;
    QString iconThemeName;
    // Where Qt's own icon loader may look for that theme (IconThemeLookup::baseDirsSafeForQt).
    QStringList iconThemeFolders;
    // The desktop asks for no animations.
    bool reduceMotion = false;

    // X11 when the application runs on the xcb platform, the null backends otherwise. Backends that
    // read files do it on `fileWorkers`.
    static PlatformServices create(WorkerPool& fileWorkers);
};
