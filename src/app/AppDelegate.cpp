#include "AppDelegate.h"

#include "Relauncher.h"
#include "core/LogCategories.h"
#include "core/features/dock/DockToggleService.h"
#include "core/features/hotkeys/GlobalHotkeysService.h"
#include "core/features/updates/UpdaterService.h"
#include "core/features/windowfitting/WindowFittingService.h"
#include "core/models/SettingEnums.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PermissionsService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/RunningAppsService.h"
#include "platform/posix/FreedMemory.h"
#include "ui/windows/FirstExpose.h"
#include "ui/windows/OnboardingWindowController.h"
#include "ui/windows/PelluxWindow.h"
#include "ui/windows/PelluxWindowController.h"
#include "ui/windows/ScreenPixels.h"
#include "ui/windows/SettingsWindowController.h"
#include "ui/windows/StartMenuController.h"
#include "ui/windows/UpdateWindowController.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// Bars that stay hidden (a full-screen window in front) hold these back no longer.
constexpr int menuPrewarmLatestMs = 1'000;
constexpr int trayStartLatestMs = 3'000;
// Several position changes in a row move the hidden panel once, to the last edge.
constexpr int dockSyncDebounceMs = 400;
// At quit, a restore asked for a moment ago still reaches the desktop.
constexpr std::chrono::seconds dockCommandsAtQuit(3);

} // namespace

AppDelegate::AppDelegate(AppDependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
    // Qt reports one monitor change as several screen signals; rebuild once for all of them.
    m_screenChangeSettle.setSingleShot(true);
    m_screenChangeSettle.setInterval(100);
    connect(&m_screenChangeSettle, &QTimer::timeout, this, &AppDelegate::screenParametersDidChange);
    // Once a scan, the menu's preparation or the tray's start is over and its garbage freed.
    m_giveBackFreedMemory.setSingleShot(true);
    m_giveBackFreedMemory.setInterval(2000);
    connect(&m_giveBackFreedMemory, &QTimer::timeout, this, [] { FreedMemory::giveBack(); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    rebuildWindows();
    connect(m_dependencies.windowFitting.get(), &WindowFittingService::fullScreenMonitorsChanged, this,
        &AppDelegate::hideBarsOn);
    m_dependencies.start();
    m_dependencies.preferences->afterStored(&PreferencesStore::globalHotkeysEnabledChanged, this,
        [this] { m_dependencies.globalHotkeys->setEnabled(m_dependencies.preferences->globalHotkeysEnabled()); });
    presentOnboardingIfNeeded();
    followBarWithHiddenDock();

    connect(m_dependencies.preferences.get(), &PreferencesStore::displayModeChanged, this, [this](DisplayMode mode) {
        if (mode != m_dependencies.preferences->displayMode())
            rebuildWindows(mode);
    });
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        m_screenChangeSettle.start();
    });
    connect(qApp, &QGuiApplication::screenRemoved, &m_screenChangeSettle, qOverload<>(&QTimer::start));
    connect(qApp, &QGuiApplication::primaryScreenChanged, &m_screenChangeSettle, qOverload<>(&QTimer::start));
    connect(m_dependencies.platform.panelWindowing.get(), &PanelWindowing::reservedSpaceChanged, this, [this] {
        for (const auto& controller : m_windowControllers)
            controller->refreshFrame();
        updateFittingScreens();
    });
    // The bars move after the store has taken the new value.
    const auto barsMoved = [this] { updateFittingScreens(); };
    m_dependencies.preferences->afterStored(&PreferencesStore::positionChanged, this, barsMoved);
    m_dependencies.preferences->afterStored(&PreferencesStore::barHeightChanged, this, barsMoved);

    qCInfo(lcLifecycle, "Pellux launched as accessory with %ld taskbar window(s)",
        static_cast<long>(m_windowControllers.size()));
    // Both wait for the bars, so nothing of theirs holds the first one up.
    afterFirstExposed(barWindows(), menuPrewarmLatestMs, this, [this] {
        m_dependencies.startMenu->prewarm();
        m_giveBackFreedMemory.start();
    });
    connect(m_dependencies.discovery.get(), &AppDiscoveryService::appsChanged, &m_giveBackFreedMemory,
        qOverload<>(&QTimer::start));
    afterFirstExposed(barWindows(), trayStartLatestMs, this, [this] {
        m_trayStarted = true;
        m_dependencies.tray.start(*m_dependencies.preferences, this);
        m_giveBackFreedMemory.start();
    });
    // Its first check comes well after this, never before the first bar.
    afterFirstExposed(barWindows(), trayStartLatestMs, this, [this] { m_dependencies.updater->updater().start(); });
    connect(m_dependencies.updateWindow.get(), &UpdateWindowController::restartRequested, this, &AppDelegate::restart);
}

void AppDelegate::applicationWillTerminate()
{
    m_dependencies.updater->updater().stop();
    if (m_trayStarted)
        m_dependencies.tray.stop();
    m_dependencies.dockToggle->waitForCommands(dockCommandsAtQuit);
    if (m_dependencies.permissions->relaunchAfterQuitArmed())
        Relauncher::relaunch(QCoreApplication::applicationFilePath());
}

void AppDelegate::armRelaunchAfterQuit()
{
    m_dependencies.permissions->armRelaunchAfterQuit();
}

// Quits after the current event is done, so a caller waiting for a reply gets it first.
void AppDelegate::restart()
{
    armRelaunchAfterQuit();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Closing the window unfinished leaves the setting alone, so it comes back at the next start.
void AppDelegate::presentOnboardingIfNeeded()
{
    if (m_dependencies.preferences->hasCompletedOnboarding())
        return;
    m_onboarding = std::make_unique<OnboardingWindowController>(*m_dependencies.permissions, *m_dependencies.dockToggle,
        *m_dependencies.platform.panelWindowing, [self = QPointer(this)] {
            if (!self)
                return;
            self->m_dependencies.preferences->setHasCompletedOnboarding(true);
            self->m_onboarding.reset();
        });
    m_onboarding->present();
}

void AppDelegate::followBarWithHiddenDock()
{
    m_dockSync.setSingleShot(true);
    m_dockSync.setInterval(dockSyncDebounceMs);
    connect(&m_dockSync, &QTimer::timeout, this, [this] {
        if (m_dependencies.dockToggle->isDockHidden())
            m_dependencies.dockToggle->syncDock(dockOrientation(m_dependencies.preferences->position()));
    });
    m_dependencies.preferences->afterStored(&PreferencesStore::positionChanged, this, [this] { m_dockSync.start(); });
    // The edge at launch counts as a change too.
    m_dockSync.start();
}

QList<QWindow*> AppDelegate::barWindows() const
{
    QList<QWindow*> windows;
    for (const auto& controller : m_windowControllers)
        if (QWindow* window = controller->window()->windowHandle())
            windows.append(window);
    return windows;
}

void AppDelegate::showSettings()
{
    if (!m_settingsWindow)
        m_settingsWindow = std::make_unique<SettingsWindowController>(
            m_dependencies.preferencesServices(), *m_dependencies.platform.panelWindowing);
    m_settingsWindow->showSettings();
}

void AppDelegate::hideBarsOn(const QList<QRect>& monitors)
{
    m_fullScreenMonitors = monitors;
    for (const auto& controller : m_windowControllers)
        showOrHide(*controller);
}

void AppDelegate::showOrHide(PelluxWindowController& controller) const
{
    if (m_fullScreenMonitors.contains(controller.screenBox().frame))
        controller.orderOut();
    else
        controller.showWindow();
}

void AppDelegate::rebuildWindows()
{
    rebuildWindows(m_dependencies.preferences->displayMode());
}

// The new display mode is handed in: the store still holds the old one while it notifies.
void AppDelegate::rebuildWindows(DisplayMode mode)
{
    for (const auto& controller : m_windowControllers)
        controller->close();
    std::vector<std::unique_ptr<PelluxWindowController>> controllers;
    for (QScreen* screen : targetScreens(mode))
        controllers.push_back(std::make_unique<PelluxWindowController>(screen, m_dependencies.barServices()));
    m_windowControllers = std::move(controllers);
    // Bars rebuilt while a full-screen window is in front wait for it to leave.
    for (const auto& controller : m_windowControllers)
        showOrHide(*controller);
    updateFittingScreens();
}

void AppDelegate::updateFittingScreens()
{
    QList<ScreenBox> boxes;
    for (QScreen* screen : QGuiApplication::screens()) {
        const auto controller = std::find_if(m_windowControllers.begin(), m_windowControllers.end(),
            [screen](const auto& c) { return c->screen() == screen; });
        if (controller != m_windowControllers.end()) {
            boxes.append((*controller)->screenBox());
        } else {
            const QRect native = ScreenPixels::toNative(screen->geometry(), screen);
            boxes.append({ native, native, {}, m_dependencies.preferences->position(), screen->devicePixelRatio() });
        }
    }
    m_dependencies.windowFitting->setScreens(boxes);
    m_dependencies.runningAppsService->setScreenScales(scalesOf(boxes));
}

QList<QScreen*> AppDelegate::targetScreens(DisplayMode mode) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (mode == DisplayMode::All)
        return screens;
    for (QScreen* screen : screens)
        if (screen->geometry().topLeft() == QPoint(0, 0))
            return { screen };
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return { primary };
    return {};
}

void AppDelegate::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, &m_screenChangeSettle, qOverload<>(&QTimer::start));
}

void AppDelegate::screenParametersDidChange()
{
    qCInfo(lcLifecycle, "Screen parameters changed; rebuilding taskbar windows");
    rebuildWindows();
}
