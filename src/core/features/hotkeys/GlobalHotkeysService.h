#pragma once

#include <QObject>

#include <functional>

class HotkeyRegistry;

// The eleven global hotkeys as three actions: toggle the Start menu, show the desktop, and bring
// forward the pinned application of an index (0 for the first). The actions are set once by
// whoever builds the application; the hotkeys are switched on and off all together.
class GlobalHotkeysService : public QObject {
    Q_OBJECT
public:
    // The registry outlives the service.
    explicit GlobalHotkeysService(HotkeyRegistry& registry, QObject* parent = nullptr);

    void setEnabled(bool enabled);

    std::function<void()> onToggleStartMenu;
    std::function<void()> onShowDesktop;
    std::function<void(int index)> onLaunchPinned;

private:
    HotkeyRegistry& m_registry;
};
