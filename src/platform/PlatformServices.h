#pragma once

#include "core/ports/AppLauncher.h"
#include "core/ports/ApplicationSource.h"
#include "core/ports/AudioSystem.h"
#include "core/ports/BundleFileReading.h"
#include "core/ports/ClockEvents.h"
#include "core/ports/DatePatternSource.h"
#include "core/ports/FileDescribing.h"
#include "core/ports/FocusedDocumentSource.h"
#include "core/ports/GlobalClickWatch.h"
#include "core/ports/HotkeyGrabbing.h"
#include "core/ports/IconLoading.h"
#include "core/ports/KeyboardLayouts.h"
#include "core/ports/LauncherEntrySource.h"
#include "core/ports/PackageInstalling.h"
#include "core/ports/PanelWindowing.h"
#include "core/ports/PowerServiceProtocol.h"
#include "core/ports/PowerSource.h"
#include "core/ports/PrivacyPermissions.h"
#include "core/ports/ProcessInspector.h"
#include "core/ports/StatusItemHost.h"
#include "core/ports/UpdateTransport.h"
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
    // Names and icons of the user's files, for the Start menu's shortcuts.
    std::shared_ptr<const FileDescribing> fileDescriber;
    std::shared_ptr<AppLauncher> appLauncher;
    // What an application shows now, for its recent project folders.
    std::shared_ptr<const FocusedDocumentSource> focusedDocuments;
    // The startup ids of the launches made through `appLauncher`.
    std::shared_ptr<LaunchRecord> launches;
    std::shared_ptr<GlobalClickWatch> globalClickWatch;
    std::shared_ptr<HotkeyGrabbing> hotkeyGrabbing;
    std::shared_ptr<WindowCapture> windowCapture;
    std::shared_ptr<const WindowEnumerating> windowEnumerating;
    std::shared_ptr<PowerSource> powerSource;
    // Sleep, restart, shut down, lock and log out.
    std::shared_ptr<PowerServiceProtocol> powerService;
    std::shared_ptr<KeyboardLayouts> keyboardLayouts;
    // Whatever tells that the wall clock moved: waking from sleep, a set clock, a new time zone.
    QList<std::shared_ptr<ClockEvents>> clockEvents;
    // The locale's patterns for the clock's date line and the calendar's title.
    std::shared_ptr<DatePatternSource> datePatterns;
    std::shared_ptr<AudioSystem> audioSystem;
    std::shared_ptr<WiFiInterface> wifiInterface;
    // Other applications' status icons, from the session bus.
    std::shared_ptr<StatusItemHost> statusItemHost;
    std::shared_ptr<UpdateTransport> updateTransport;
    std::shared_ptr<PackageInstalling> packageInstaller;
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
