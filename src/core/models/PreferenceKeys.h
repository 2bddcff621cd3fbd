/*
 * Names the keys under which each setting is stored, and every key starts with "pellux.". Each key
 * is an inline constexpr array, so every translation unit sees one object at one address.
 * PreferenceSettings::indexOf relies on that to find a row by pointer before comparing text.
 */
#pragma once

// The keys of the settings domain. What each setting holds is declared in PreferenceSettings.
namespace PreferenceKeys {

inline constexpr char barHeight[] = "pellux.barHeight";
inline constexpr char iconScale[] = "pellux.iconScale";
inline constexpr char iconPadding[] = "pellux.iconPadding";
inline constexpr char position[] = "pellux.position";
inline constexpr char displayMode[] = "pellux.displayMode";
inline constexpr char startButtonLabel[] = "pellux.startButtonLabel";
inline constexpr char menuButtonPlacement[] = "pellux.menuButtonPlacement";
// Not a row of the PreferenceSettings table, so find and indexOf give no row for it; its text also
// differs from its constant's name.
inline constexpr char legacyStartButtonAtEnd[] = "pellux.startButtonAtEnd";
inline constexpr char showFinderInRunningApps[] = "pellux.showFinderInRunningApps";
inline constexpr char launchAtLogin[] = "pellux.launchAtLogin";
inline constexpr char theme[] = "pellux.theme";
inline constexpr char panelTintHex[] = "pellux.panelTintHex";
inline constexpr char transparencyEnabled[] = "pellux.transparencyEnabled";
inline constexpr char panelOpacity[] = "pellux.panelOpacity";
inline constexpr char panelBlurRadius[] = "pellux.panelBlurRadius";
inline constexpr char activeIndicator[] = "pellux.activeIndicator";
inline constexpr char showRunningIndicators[] = "pellux.showRunningIndicators";
inline constexpr char highlightStyle[] = "pellux.highlightStyle";
inline constexpr char menuWindowStyle[] = "pellux.menuWindowStyle";
inline constexpr char menuHeightMode[] = "pellux.menuHeightMode";
inline constexpr char searchFieldPosition[] = "pellux.searchFieldPosition";
inline constexpr char menuActionsSide[] = "pellux.menuActionsSide";
inline constexpr char showAppLabels[] = "pellux.showAppLabels";
// pinnedBundleIDs and menuShortcutPaths hold text lists, while appFolders and pinnedShortcuts hold
// JSON records, as their rows in PreferenceSettings declare.
inline constexpr char pinnedBundleIDs[] = "pellux.pinnedBundleIDs";
inline constexpr char menuShortcutPaths[] = "pellux.menuShortcutPaths";
inline constexpr char appFolders[] = "pellux.appFolders";
inline constexpr char pinnedShortcuts[] = "pellux.pinnedShortcuts";
inline constexpr char showRecentInMenu[] = "pellux.showRecentInMenu";
inline constexpr char showShortcutsInMenu[] = "pellux.showShortcutsInMenu";
inline constexpr char recentProjects[] = "pellux.recentProjects";
inline constexpr char hasCompletedOnboarding[] = "pellux.hasCompletedOnboarding";
// The feature switches nest under "pellux.feature.", so their key text differs from their constant
// and property names: windowPreviewsEnabled is stored as "pellux.feature.windowPreviews".
inline constexpr char windowPreviewsEnabled[] = "pellux.feature.windowPreviews";
inline constexpr char windowPreviewsMultipleOnly[] = "pellux.windowPreviews.multipleOnly";
inline constexpr char showDesktopEnabled[] = "pellux.feature.showDesktop";
inline constexpr char globalHotkeysEnabled[] = "pellux.feature.globalHotkeys";
inline constexpr char trayClockEnabled[] = "pellux.feature.trayClock";
inline constexpr char trayBatteryEnabled[] = "pellux.feature.trayBattery";
inline constexpr char trayInputSourceEnabled[] = "pellux.feature.trayInputSource";
inline constexpr char trayVolumeEnabled[] = "pellux.feature.trayVolume";
inline constexpr char trayWifiEnabled[] = "pellux.feature.trayWifi";
// Unlike the tray switches above it, this key has no "feature." segment, and the table defaults it
// to true.
inline constexpr char trayStatusItemsEnabled[] = "pellux.trayStatusItemsEnabled";
inline constexpr char updateFeedURL[] = "pellux.updateFeedURL";
inline constexpr char updateSkippedVersion[] = "pellux.updateSkippedVersion";

// The global hotkeys' shortcuts; each key is also the name the hotkey goes by.
inline constexpr char toggleStartMenuShortcut[] = "pellux.toggleStartMenu";
// Kept apart from showDesktopEnabled: "pellux.showDesktop" holds the shortcut, while
// "pellux.feature.showDesktop" switches the feature on.
inline constexpr char showDesktopShortcut[] = "pellux.showDesktop";
// The nine launch keys differ only in the final digit, and the table gives each the default
// Meta+Alt plus that digit.
inline constexpr char launchPinned1Shortcut[] = "pellux.launchPinned1";
inline constexpr char launchPinned2Shortcut[] = "pellux.launchPinned2";
inline constexpr char launchPinned3Shortcut[] = "pellux.launchPinned3";
inline constexpr char launchPinned4Shortcut[] = "pellux.launchPinned4";
inline constexpr char launchPinned5Shortcut[] = "pellux.launchPinned5";
inline constexpr char launchPinned6Shortcut[] = "pellux.launchPinned6";
inline constexpr char launchPinned7Shortcut[] = "pellux.launchPinned7";
inline constexpr char launchPinned8Shortcut[] = "pellux.launchPinned8";
inline constexpr char launchPinned9Shortcut[] = "pellux.launchPinned9";

} // namespace PreferenceKeys
