/*
 * Ties the global hotkey names to three assignable actions, and turns all eleven grabs on or off
 * together.
 */
#include "GlobalHotkeysService.h"

#include "HotkeyNames.h"
#include "HotkeyRegistry.h"

GlobalHotkeysService::GlobalHotkeysService(HotkeyRegistry& registry, QObject* parent)
    : QObject(parent)
    , m_registry(registry)
{
    // Each handler checks its action only when the key is released, so the actions may be set
    // after construction; while one is unset, its key does nothing.
    registry.onKeyUp(HotkeyNames::toggleStartMenu(), this, [this] {
        if (onToggleStartMenu)
            onToggleStartMenu();
    });
    registry.onKeyUp(HotkeyNames::showDesktop(), this, [this] {
        if (onShowDesktop)
            onShowDesktop();
    });
    // Names count 1 to 9 but the action takes an index from 0: the name "pellux.launchPinned3"
    // calls onLaunchPinned(2).
    for (int number = 1; number <= 9; ++number)
        registry.onKeyUp(HotkeyNames::launchPinned(number), this, [this, number] {
            if (onLaunchPinned)
                onLaunchPinned(number - 1);
        });
}

void GlobalHotkeysService::setEnabled(bool enabled)
{
    if (enabled)
        m_registry.enable(HotkeyNames::all());
    else
        m_registry.disable(HotkeyNames::all());
}
