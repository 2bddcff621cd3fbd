#pragma once

#include "core/models/SettingEnums.h"

class PreferencesStore;

// What every control on a bar reads from the bar's settings.
struct BarEnvironment {
    BarPosition position = BarPosition::Bottom;
    double iconPadding = 0.06; // a fraction of the icon size
    HighlightStyle highlightStyle = HighlightStyle::Mac;
    ActiveIndicatorStyle activeIndicator = ActiveIndicatorStyle::Underline;
    bool showRunningIndicators = true;
    bool showLabels = false;

    static BarEnvironment of(const PreferencesStore& preferences);

    bool isVertical() const { return ::isVertical(position); }
    bool operator==(const BarEnvironment&) const = default;
};
