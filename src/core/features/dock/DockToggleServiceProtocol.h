#pragma once

#include <QString>

// Hiding and restoring the desktop's own panel, as the settings and the onboarding ask for it.
class DockToggleServiceProtocol {
public:
    virtual ~DockToggleServiceProtocol() = default;

    virtual bool isDockHidden() const = 0;
    virtual void hideDock() = 0;
    virtual void restoreDock() = 0;
    // Moves the hidden panel to the edge the bar now takes: "bottom", "left" or "right".
    virtual void syncDock(const QString& orientation) = 0;
    // Pellux knows how to hide the panel of the desktop that runs.
    virtual bool canHideDock() const = 0;
    // The desktop as the session names it ($XDG_CURRENT_DESKTOP); empty when it names none.
    virtual QString desktopName() const = 0;
};
