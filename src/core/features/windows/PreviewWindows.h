#pragma once

#include "WindowInfo.h"

#include <QHash>
#include <QList>

// Smooths successive window lists: a window missing from a fresh list stays through two refreshes
// and drops out at the third, so a window the server skips once does not flicker. A window closed
// from its card stays out for a while although it is still listed, so its card does not come back
// while the application closes it, yet does when the application declines.
struct PreviewWindows {
    static constexpr int maxMisses = 2;
    static constexpr int closingRefreshes = 2;

    struct Result {
        QList<WindowInfo> windows;
        QHash<WindowId, int> misses;
        // Windows closed from their cards, with the refreshes they still stay out.
        QHash<WindowId, int> closing;

        bool operator==(const Result&) const = default;
    };

    static Result reconcile(const QList<WindowInfo>& previous, const QList<WindowInfo>& fresh,
        const QHash<WindowId, int>& misses, const QHash<WindowId, int>& closing = {});
};
