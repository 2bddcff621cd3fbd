#pragma once

#include "core/features/startmenu/MenuFrame.h"
#include "ui/views/startmenu/SettingsPanel.h"
#include "ui/views/startmenu/StartMenuColumn.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>

#include <memory>

class AppActionsService;
class AppDiscoveryService;
class AppIcons;
class AppLauncher;
class GlobalClickWatch;
class IconCacheService;
class PanelWindowing;
class PreferencesStore;
class StartMenuView;
class StartMenuViewModel;
class StartMenuWindow;
class WindowFittingService;

// Owns the one Start menu of the application, shared by every bar: opens it against the bar of the
// monitor whose Start button was pressed, closes it when it loses the focus, when a bar is clicked,
// on Escape and on a second toggle, and keeps its look and height in step with the settings.
// The window is made once, ahead of its first use, and only hidden when the menu closes.
class StartMenuController : public QObject {
    Q_OBJECT
public:
    // Everything outlives the controller; only the first three are required.
    struct Services {
        PreferencesStore* preferences = nullptr;
        AppDiscoveryService* discovery = nullptr;
        AppActionsService* actions = nullptr;
        const IconCacheService* icons = nullptr;
        PanelWindowing* windowing = nullptr;
        GlobalClickWatch* clickWatch = nullptr;
        WindowFittingService* windowFitting = nullptr;
        AppLauncher* launcher = nullptr;
    };
    // What other parts of the application put into the menu.
    struct Parts {
        StartMenuColumnMaker makeColumn;
        SettingsPanel::ContentMaker makeSettingsView;
    };

    // A toggle this soon after the menu closed by losing the focus or by a click on a bar is the
    // same click's second half, and opens nothing.
    static constexpr qint64 reopenGuardMs = 300;

    explicit StartMenuController(const Services& services, Parts parts = {}, QObject* parent = nullptr);
    ~StartMenuController() override;

    // Opens the menu on `screen`, or closes it when it is open.
    void toggle(QScreen* screen);
    // For a global shortcut: on the primary monitor, else the first one.
    void toggleOnMainScreen();
    // Makes the window and lays its content out, so the first opening is fast.
    void prewarm();
    void close();

    bool isOpen() const;
    // Where the menu stands while open.
    QRect frame() const;
    StartMenuViewModel& viewModel() const { return *m_viewModel; }
    StartMenuWindow* window() const { return m_window.get(); }
    StartMenuView* view() const;

    // The column's actions; each closes the menu.
    void fitWindows();
    void openShortcut(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(QScreen* screen);
    void makeWindow();
    void observeSettings();
    void applyAppearance();
    void place(QScreen* screen);
    MenuFrameInput menuFrameInput(QScreen* screen) const;
    void installMonitors();
    void removeMonitors();
    // Closing because the user turned elsewhere: a toggle right after it is ignored.
    void resign();
    void handleGlobalPress();

    Services m_services;
    Parts m_parts;
    std::unique_ptr<StartMenuViewModel> m_viewModel;
    QPointer<AppIcons> m_icons;
    std::unique_ptr<StartMenuWindow> m_window;
    QPointer<StartMenuView> m_view;
    QPointer<QScreen> m_screen;
    QElapsedTimer m_sinceResign;
    bool m_monitoring = false;
    bool m_closing = false;
    QMetaObject::Connection m_clickConnection;
    quint64 m_openings = 0;
};
