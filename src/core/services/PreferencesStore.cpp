/*
 * Holds every setting as one QVariant per row of PreferenceSettings, loaded from UserDefaults at
 * construction. Each typed setter passes its key and NOTIFY signal to assign, which bounds the
 * value, emits the signal, updates memory, writes the stored form and then emits stored.
 * assignStored reaches the same setters through the meta-object property named by the row.
 * keyAnnouncedBy maps a NOTIFY signal back to its key, which afterStored needs to filter stored.
 */
#include "PreferencesStore.h"

#include "core/ports/UserDefaults.h"

#include <QMetaProperty>

namespace K = PreferenceKeys;

PreferencesStore::PreferencesStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // Runs before any getter can be called; load emits no signals.
    load();
}

void PreferencesStore::load()
{
    // Cleared first so row i of m_values always lines up with row i of PreferenceSettings::all().
    m_values.clear();
    for (const PreferenceSetting& setting : PreferenceSettings::all())
        m_values.append(setting.load(m_defaults.value(QLatin1String(setting.key))));
    // Replaces the value the loop just put in this row, because this setting also looks at a
    // second key.
    m_values[PreferenceSettings::indexOf(K::menuButtonPlacement)] = loadMenuButtonPlacement();
}

// Older versions kept only a Boolean for "Start button at the far end"; it is read, never written.
QVariant PreferencesStore::loadMenuButtonPlacement() const
{
    const QVariant stored = m_defaults.value(QLatin1String(K::menuButtonPlacement));
    // A string under the current key wins and is read by the row's own load.
    if (stored.typeId() == QMetaType::QString)
        return PreferenceSettings::all()[PreferenceSettings::indexOf(K::menuButtonPlacement)].load(stored);
    const QVariant legacy = m_defaults.value(QLatin1String(K::legacyStartButtonAtEnd));
    // Only a stored Boolean true picks AfterTray; a missing, non-Boolean or false value gives
    // Start.
    const bool atEnd = legacy.typeId() == QMetaType::Bool && legacy.toBool();
    return QVariant::fromValue(atEnd ? MenuButtonPlacement::AfterTray : MenuButtonPlacement::Start);
}

bool PreferencesStore::assignStored(const QString& key, const QVariant& stored, QString* problem)
{
    QString why;
    const PreferenceSetting* setting = PreferenceSettings::find(key);
    // parse runs only for a known key and fills `why` when it refuses.
    const std::optional<QVariant> value = setting ? setting->parse(stored, why) : std::nullopt;
    // An unknown key gets its own reason here, as parse never ran.
    if (!setting)
        why = QStringLiteral("%1 is not a setting").arg(key);
    if (!value) {
        if (problem)
            *problem = why;
        return false;
    }
    // Writing through the Qt property runs the typed setter, so the value is bounded, announced
    // and stored like any other assignment; the write's result is returned.
    const QMetaProperty property = metaObject()->property(metaObject()->indexOfProperty(setting->property));
    return property.write(this, *value);
}

// Scans every row for the property whose NOTIFY signal is `changed`; empty when none matches.
QString PreferencesStore::keyAnnouncedBy(const QMetaMethod& changed) const
{
    for (const PreferenceSetting& setting : PreferenceSettings::all()) {
        const QMetaProperty property = metaObject()->property(metaObject()->indexOfProperty(setting.property));
        if (property.notifySignal() == changed)
            return QLatin1String(setting.key);
    }
    return {};
}

template <typename T, typename Signal> void PreferencesStore::assign(const char* key, const T& value, Signal changed)
{
    // `key` must be a row of PreferenceSettings.
    const qsizetype index = PreferenceSettings::indexOf(key);
    const PreferenceSetting& setting = PreferenceSettings::all()[index];
    // Wrapped in a QVariant so the row's bounded() applies its limits; subscribers and storage
    // both get the bounded value, not the argument.
    const QVariant bounded = setting.bounded(QVariant::fromValue(value));
    // No equality test: assigning the current value still notifies and writes.
    emit(this->*changed)(bounded.value<T>());
    m_values[index] = bounded;
    // The result of setValue is not checked; memory already holds the new value.
    m_defaults.setValue(QLatin1String(key), setting.toStored(bounded));
    // Emitted last, once memory and storage both hold the value, which is what afterStored
    // reactions rely on.
    emit stored(QLatin1String(key));
}

// clang-format off
void PreferencesStore::setBarHeight(double v) { assign(K::barHeight, v, &PreferencesStore::barHeightChanged); }
// Each setter names its own key and its own NOTIFY signal; keyAnnouncedBy finds keys by matching
// the property declared for that key with that signal.
void PreferencesStore::setIconScale(double v) { assign(K::iconScale, v, &PreferencesStore::iconScaleChanged); }
void PreferencesStore::setIconPadding(double v) { assign(K::iconPadding, v, &PreferencesStore::iconPaddingChanged); }
void PreferencesStore::setPosition(BarPosition v) { assign(K::position, v, &PreferencesStore::positionChanged); }
void PreferencesStore::setDisplayMode(DisplayMode v) { assign(K::displayMode, v, &PreferencesStore::displayModeChanged); }
void PreferencesStore::setStartButtonLabel(const QString& v) { assign(K::startButtonLabel, v, &PreferencesStore::startButtonLabelChanged); }
// Writes only under the current key; the legacy Boolean key is never touched.
void PreferencesStore::setMenuButtonPlacement(MenuButtonPlacement v) { assign(K::menuButtonPlacement, v, &PreferencesStore::menuButtonPlacementChanged); }
void PreferencesStore::setShowFinderInRunningApps(bool v) { assign(K::showFinderInRunningApps, v, &PreferencesStore::showFinderInRunningAppsChanged); }
// LoginItemService reacts to this through afterStored and updates the autostart registration.
void PreferencesStore::setLaunchAtLogin(bool v) { assign(K::launchAtLogin, v, &PreferencesStore::launchAtLoginChanged); }
void PreferencesStore::setTheme(AppTheme v) { assign(K::theme, v, &PreferencesStore::themeChanged); }
void PreferencesStore::setPanelTintHex(const QString& v) { assign(K::panelTintHex, v, &PreferencesStore::panelTintHexChanged); }
void PreferencesStore::setTransparencyEnabled(bool v) { assign(K::transparencyEnabled, v, &PreferencesStore::transparencyEnabledChanged); }
void PreferencesStore::setPanelOpacity(double v) { assign(K::panelOpacity, v, &PreferencesStore::panelOpacityChanged); }
void PreferencesStore::setPanelBlurRadius(double v) { assign(K::panelBlurRadius, v, &PreferencesStore::panelBlurRadiusChanged); }
void PreferencesStore::setActiveIndicator(ActiveIndicatorStyle v) { assign(K::activeIndicator, v, &PreferencesStore::activeIndicatorChanged); }
void PreferencesStore::setShowRunningIndicators(bool v) { assign(K::showRunningIndicators, v, &PreferencesStore::showRunningIndicatorsChanged); }
void PreferencesStore::setHighlightStyle(HighlightStyle v) { assign(K::highlightStyle, v, &PreferencesStore::highlightStyleChanged); }
void PreferencesStore::setMenuWindowStyle(HighlightStyle v) { assign(K::menuWindowStyle, v, &PreferencesStore::menuWindowStyleChanged); }
void PreferencesStore::setMenuHeightMode(MenuHeightMode v) { assign(K::menuHeightMode, v, &PreferencesStore::menuHeightModeChanged); }
void PreferencesStore::setSearchFieldPosition(SearchFieldPosition v) { assign(K::searchFieldPosition, v, &PreferencesStore::searchFieldPositionChanged); }
void PreferencesStore::setMenuActionsSide(MenuActionsSide v) { assign(K::menuActionsSide, v, &PreferencesStore::menuActionsSideChanged); }
void PreferencesStore::setShowAppLabels(bool v) { assign(K::showAppLabels, v, &PreferencesStore::showAppLabelsChanged); }
// Lists are replaced whole: adding one id means passing the full new list.
void PreferencesStore::setPinnedBundleIDs(const QStringList& v) { assign(K::pinnedBundleIDs, v, &PreferencesStore::pinnedBundleIDsChanged); }
void PreferencesStore::setMenuShortcutPaths(const QStringList& v) { assign(K::menuShortcutPaths, v, &PreferencesStore::menuShortcutPathsChanged); }
void PreferencesStore::setAppFolders(const QList<AppFolder>& v) { assign(K::appFolders, v, &PreferencesStore::appFoldersChanged); }
void PreferencesStore::setPinnedShortcuts(const PinnedShortcutMap& v) { assign(K::pinnedShortcuts, v, &PreferencesStore::pinnedShortcutsChanged); }
void PreferencesStore::setShowRecentInMenu(bool v) { assign(K::showRecentInMenu, v, &PreferencesStore::showRecentInMenuChanged); }
void PreferencesStore::setShowShortcutsInMenu(bool v) { assign(K::showShortcutsInMenu, v, &PreferencesStore::showShortcutsInMenuChanged); }
// The whole map is replaced; callers pass every application's list, not only the changed one.
void PreferencesStore::setRecentProjects(const TextListMap& v) { assign(K::recentProjects, v, &PreferencesStore::recentProjectsChanged); }
void PreferencesStore::setHasCompletedOnboarding(bool v) { assign(K::hasCompletedOnboarding, v, &PreferencesStore::hasCompletedOnboardingChanged); }
void PreferencesStore::setWindowPreviewsEnabled(bool v) { assign(K::windowPreviewsEnabled, v, &PreferencesStore::windowPreviewsEnabledChanged); }
void PreferencesStore::setWindowPreviewsMultipleOnly(bool v) { assign(K::windowPreviewsMultipleOnly, v, &PreferencesStore::windowPreviewsMultipleOnlyChanged); }
void PreferencesStore::setShowDesktopEnabled(bool v) { assign(K::showDesktopEnabled, v, &PreferencesStore::showDesktopEnabledChanged); }
void PreferencesStore::setGlobalHotkeysEnabled(bool v) { assign(K::globalHotkeysEnabled, v, &PreferencesStore::globalHotkeysEnabledChanged); }
void PreferencesStore::setTrayClockEnabled(bool v) { assign(K::trayClockEnabled, v, &PreferencesStore::trayClockEnabledChanged); }
void PreferencesStore::setTrayBatteryEnabled(bool v) { assign(K::trayBatteryEnabled, v, &PreferencesStore::trayBatteryEnabledChanged); }
void PreferencesStore::setTrayInputSourceEnabled(bool v) { assign(K::trayInputSourceEnabled, v, &PreferencesStore::trayInputSourceEnabledChanged); }
void PreferencesStore::setTrayVolumeEnabled(bool v) { assign(K::trayVolumeEnabled, v, &PreferencesStore::trayVolumeEnabledChanged); }
void PreferencesStore::setTrayWifiEnabled(bool v) { assign(K::trayWifiEnabled, v, &PreferencesStore::trayWifiEnabledChanged); }
void PreferencesStore::setTrayStatusItemsEnabled(bool v) { assign(K::trayStatusItemsEnabled, v, &PreferencesStore::trayStatusItemsEnabledChanged); }
void PreferencesStore::setUpdateFeedURL(const QString& v) { assign(K::updateFeedURL, v, &PreferencesStore::updateFeedURLChanged); }
void PreferencesStore::setUpdateSkippedVersion(const QString& v) { assign(K::updateSkippedVersion, v, &PreferencesStore::updateSkippedVersionChanged); }
void PreferencesStore::setToggleStartMenuShortcut(const QString& v) { assign(K::toggleStartMenuShortcut, v, &PreferencesStore::toggleStartMenuShortcutChanged); }
void PreferencesStore::setShowDesktopShortcut(const QString& v) { assign(K::showDesktopShortcut, v, &PreferencesStore::showDesktopShortcutChanged); }
void PreferencesStore::setLaunchPinned1Shortcut(const QString& v) { assign(K::launchPinned1Shortcut, v, &PreferencesStore::launchPinned1ShortcutChanged); }
void PreferencesStore::setLaunchPinned2Shortcut(const QString& v) { assign(K::launchPinned2Shortcut, v, &PreferencesStore::launchPinned2ShortcutChanged); }
void PreferencesStore::setLaunchPinned3Shortcut(const QString& v) { assign(K::launchPinned3Shortcut, v, &PreferencesStore::launchPinned3ShortcutChanged); }
void PreferencesStore::setLaunchPinned4Shortcut(const QString& v) { assign(K::launchPinned4Shortcut, v, &PreferencesStore::launchPinned4ShortcutChanged); }
void PreferencesStore::setLaunchPinned5Shortcut(const QString& v) { assign(K::launchPinned5Shortcut, v, &PreferencesStore::launchPinned5ShortcutChanged); }
void PreferencesStore::setLaunchPinned6Shortcut(const QString& v) { assign(K::launchPinned6Shortcut, v, &PreferencesStore::launchPinned6ShortcutChanged); }
void PreferencesStore::setLaunchPinned7Shortcut(const QString& v) { assign(K::launchPinned7Shortcut, v, &PreferencesStore::launchPinned7ShortcutChanged); }
void PreferencesStore::setLaunchPinned8Shortcut(const QString& v) { assign(K::launchPinned8Shortcut, v, &PreferencesStore::launchPinned8ShortcutChanged); }
void PreferencesStore::setLaunchPinned9Shortcut(const QString& v) { assign(K::launchPinned9Shortcut, v, &PreferencesStore::launchPinned9ShortcutChanged); }
// clang-format on
