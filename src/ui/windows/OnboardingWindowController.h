#pragma once

#include <QObject>

#include <functional>
#include <memory>

class DockToggleServiceProtocol;
class OnboardingView;
class PanelWindowing;
class PermissionsService;
class QWidget;

// The first start's window, titled "Pellux", centred where the user works. Skip or Get Started
// close it and then call `onFinish`; its close button only hides it, unfinished, so it comes back
// at the next start.
class OnboardingWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr char title[] = "Pellux";

    OnboardingWindowController(PermissionsService& permissions, DockToggleServiceProtocol& dockToggle,
        PanelWindowing& windowing, std::function<void()> onFinish, QObject* parent = nullptr);
    ~OnboardingWindowController() override;

    void present();
    QWidget* window() const;

private:
    void finish();

    PermissionsService& m_permissions;
    DockToggleServiceProtocol& m_dockToggle;
    PanelWindowing& m_windowing;
    std::function<void()> m_onFinish;
    std::unique_ptr<OnboardingView> m_window;
};
