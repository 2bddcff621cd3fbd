/*
 * Snapshots the bar's settings from the preferences into a BarEnvironment, filling its fields in
 * declaration order.
 */
#include "BarEnvironment.h"

#include "core/services/PreferencesStore.h"

BarEnvironment BarEnvironment::of(const PreferencesStore& preferences)
{
    return { preferences.position(), preferences.iconPadding(), preferences.highlightStyle(),
        preferences.activeIndicator(), preferences.showRunningIndicators(), preferences.showAppLabels() };
}
