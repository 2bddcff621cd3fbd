/*
 * A window-system double that logs requests by window id. Window types are appended to lists,
 * while strut, blur and input region overwrite per-window maps, so only the last value for each
 * window is kept. Queries return the values the test set.
 */
#pragma once

#include "core/ports/PanelWindowing.h"

#include <QHash>

// Records what bar windows asked of the window system; other panels' struts are scripted.
class FakePanelWindowing : public PanelWindowing {
    Q_OBJECT
public:
    using PanelWindowing::PanelWindowing;

    void makeDock(WId window) override { docks.append(window); }
    void makePopup(WId window) override { popups.append(window); }
    void makeOwnWindow(WId window) override { ownWindows.append(window); }
    void setStrut(WId window, const std::optional<StrutPartial>& strut) override { struts[window] = strut; }
    void setBlur(WId window, int radius) override { blurs[window] = radius; }
    void setInputRegion(WId window, const QRect& region) override { inputRegions[window] = region; }
    QList<StrutPartial> otherDockStruts() const override { return others; }
    QSize screenSize() const override { return root; }
    bool isCompositing() const override { return compositing; }

    QList<WId> docks;
    QList<WId> popups;
    QList<WId> ownWindows;
    QHash<WId, std::optional<StrutPartial>> struts;
    QHash<WId, int> blurs;
    QHash<WId, QRect> inputRegions;
    QList<StrutPartial> others;
    // Starts empty, which makes visibleFrameOf fall back to the whole screen until a test sets it.
    QSize root;
    bool compositing = true;
};
