#pragma once

#include "AppDependencies.h"
#include "core/models/SettingEnums.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <memory>
#include <vector>

class OnboardingWindowController;
class PelluxWindowController;
class SettingsWindowController;
class QScreen;
class QWindow;

// The application's spine: builds the bars on the target monitors, starts the services, follows
// monitor and display-mode changes, and relaunches after quit when asked to.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(AppDependencies dependencies, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    // The bars on these monitors (their frames in root pixels) step aside for a full-screen window.
    void hideBarsOn(const QList<QRect>& monitors);
    void armRelaunchAfterQuit();
    // Quits and starts again.
    void restart();
    // Opens the settings window, or brings the open one to the front.
    void showSettings();
    const std::vector<std::unique_ptr<PelluxWindowController>>& windowControllers() const
    {
        return m_windowControllers;
    }

    const AppDependencies& dependencies() const { return m_dependencies; }

private:
    void rebuildWindows();
    void presentOnboardingIfNeeded();
    // While the panel is hidden, it follows the bar to its edge.
    void followBarWithHiddenDock();
    void rebuildWindows(DisplayMode mode);
    QList<QScreen*> targetScreens(DisplayMode mode) const;
    void watchScreen(QScreen* screen);
    void screenParametersDidChange();
    // Tells window fitting where the bars are now.
    void updateFittingScreens();
    void showOrHide(PelluxWindowController& controller) const;
    QList<QWindow*> barWindows() const;

    AppDependencies m_dependencies;
    std::vector<std::unique_ptr<PelluxWindowController>> m_windowControllers;
    QTimer m_screenChangeSettle;
    QTimer m_dockSync;
    QTimer m_giveBackFreedMemory;
    bool m_trayStarted = false;
    QList<QRect> m_fullScreenMonitors;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::unique_ptr<OnboardingWindowController> m_onboarding;
};
