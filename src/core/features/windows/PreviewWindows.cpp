/*
 * Merges a fresh window list into the previous one and returns the miss and closing counters that
 * the caller passes back on the next refresh.
 */
#include "PreviewWindows.h"

#include <QSet>

#include <algorithm>

PreviewWindows::Result PreviewWindows::reconcile(const QList<WindowInfo>& previous, const QList<WindowInfo>& fresh,
    const QHash<WindowId, int>& misses, const QHash<WindowId, int>& closing)
{
    QSet<WindowId> freshIds;
    Result result;
    for (const WindowInfo& window : fresh) {
        freshIds.insert(window.windowID);
        // While its count is positive the window stays out and the count drops by one; at 1 it
        // stays out this time and is then erased, so 2 keeps it out for two refreshes.
        if (const int left = closing.value(window.windowID); left > 0) {
            if (left > 1)
                result.closing.insert(window.windowID, left - 1);
            continue;
        }
        result.windows.append(window);
    }
    for (const WindowInfo& window : previous) {
        if (freshIds.contains(window.windowID))
            continue;
        // With maxMisses 2 a window absent from fresh lists survives its first and second absence
        // and drops at the third, when `missed` becomes 3.
        const int missed = misses.value(window.windowID, 0) + 1;
        if (missed > maxMisses)
            continue;
        result.windows.append(window);
        result.misses.insert(window.windowID, missed);
    }
    // Kept windows were appended after the fresh ones, so sorting by id gives one order whatever
    // their source.
    std::stable_sort(result.windows.begin(), result.windows.end(),
        [](const WindowInfo& a, const WindowInfo& b) { return a.windowID < b.windowID; });
    return result;
}
