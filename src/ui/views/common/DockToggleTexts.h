#pragma once

#include <QString>

class DockToggleServiceProtocol;

// The words for hiding the desktop's own panel, shared by the settings and the onboarding.
namespace DockToggleTexts {

// Why the panel cannot be hidden here: Pellux does not know the desktop.
QString unavailable(const DockToggleServiceProtocol& dockToggle);
// The onboarding's button; Alt+H presses it.
QString onboardingHide();
// The settings' buttons; Alt+H and Alt+R press them.
QString settingsHide();
QString settingsRestore();

} // namespace DockToggleTexts
