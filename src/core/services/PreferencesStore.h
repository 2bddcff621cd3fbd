/*
 * Declares one Qt property per setting: a getter reading its row through current(), a setter
 * passed on to assign() and a NOTIFY signal carrying the new value. The meta-object data from
 * these declarations is what assignStored and keyAnnouncedBy use to reach setters and signals by
 * name. Three getters also implement PreferencesStoring. afterStored is a template and so is
 * defined in this header below the class.
 */
#pragma once

#include "core/models/AppFolder.h"
#include "core/models/PinnedShortcut.h"
#include "core/models/PreferenceKeys.h"
#include "core/models/PreferenceSettings.h"
#include "core/models/SettingEnums.h"
#include "core/services/PreferencesStoring.h"

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

// Only a reference is kept, so the settings domain must outlive the store.
class UserDefaults;

// Every user setting, loaded once from the settings domain and written back on each assignment.
// An assignment notifies subscribers first and then stores: a subscriber reading the same property
// back sees the previous value, so reactions use the value they are handed, or wait with
// afterStored. Every value is kept within the bounds of its row of PreferenceSettings, at load and
// at assignment, so every reader sees a sane value.
class PreferencesStore : public QObject, public PreferencesStoring {
    Q_OBJECT
    Q_PROPERTY(double barHeight READ barHeight WRITE setBarHeight NOTIFY barHeightChanged)
    Q_PROPERTY(double iconScale READ iconScale WRITE setIconScale NOTIFY iconScaleChanged)
    Q_PROPERTY(double iconPadding READ iconPadding WRITE setIconPadding NOTIFY iconPaddingChanged)
    Q_PROPERTY(BarPosition position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(DisplayMode displayMode READ displayMode WRITE setDisplayMode NOTIFY displayModeChanged)
    Q_PROPERTY(QString startButtonLabel READ startButtonLabel WRITE setStartButtonLabel NOTIFY startButtonLabelChanged)
    Q_PROPERTY(MenuButtonPlacement menuButtonPlacement READ menuButtonPlacement WRITE setMenuButtonPlacement NOTIFY
            menuButtonPlacementChanged)
    Q_PROPERTY(bool showFinderInRunningApps READ showFinderInRunningApps WRITE setShowFinderInRunningApps NOTIFY
            showFinderInRunningAppsChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(AppTheme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(QString panelTintHex READ panelTintHex WRITE setPanelTintHex NOTIFY panelTintHexChanged)
    Q_PROPERTY(bool transparencyEnabled READ transparencyEnabled WRITE setTransparencyEnabled NOTIFY
            transparencyEnabledChanged)
    Q_PROPERTY(double panelOpacity READ panelOpacity WRITE setPanelOpacity NOTIFY panelOpacityChanged)
    Q_PROPERTY(double panelBlurRadius READ panelBlurRadius WRITE setPanelBlurRadius NOTIFY panelBlurRadiusChanged)
    Q_PROPERTY(ActiveIndicatorStyle activeIndicator READ activeIndicator WRITE setActiveIndicator NOTIFY
            activeIndicatorChanged)
    Q_PROPERTY(bool showRunningIndicators READ showRunningIndicators WRITE setShowRunningIndicators NOTIFY
            showRunningIndicatorsChanged)
    Q_PROPERTY(HighlightStyle highlightStyle READ highlightStyle WRITE setHighlightStyle NOTIFY highlightStyleChanged)
    Q_PROPERTY(
        HighlightStyle menuWindowStyle READ menuWindowStyle WRITE setMenuWindowStyle NOTIFY menuWindowStyleChanged)
    Q_PROPERTY(MenuHeightMode menuHeightMode READ menuHeightMode WRITE setMenuHeightMode NOTIFY menuHeightModeChanged)
    Q_PROPERTY(SearchFieldPosition searchFieldPosition READ searchFieldPosition WRITE setSearchFieldPosition NOTIFY
            searchFieldPositionChanged)
    Q_PROPERTY(
        MenuActionsSide menuActionsSide READ menuActionsSide WRITE setMenuActionsSide NOTIFY menuActionsSideChanged)
    Q_PROPERTY(bool showAppLabels READ showAppLabels WRITE setShowAppLabels NOTIFY showAppLabelsChanged)
    Q_PROPERTY(QStringList pinnedBundleIDs READ pinnedBundleIDs WRITE setPinnedBundleIDs NOTIFY pinnedBundleIDsChanged)
    Q_PROPERTY(
        QStringList menuShortcutPaths READ menuShortcutPaths WRITE setMenuShortcutPaths NOTIFY menuShortcutPathsChanged)
    Q_PROPERTY(QList<AppFolder> appFolders READ appFolders WRITE setAppFolders NOTIFY appFoldersChanged)
    Q_PROPERTY(
        PinnedShortcutMap pinnedShortcuts READ pinnedShortcuts WRITE setPinnedShortcuts NOTIFY pinnedShortcutsChanged)
    Q_PROPERTY(bool showRecentInMenu READ showRecentInMenu WRITE setShowRecentInMenu NOTIFY showRecentInMenuChanged)
    Q_PROPERTY(bool showShortcutsInMenu READ showShortcutsInMenu WRITE setShowShortcutsInMenu NOTIFY
            showShortcutsInMenuChanged)
    Q_PROPERTY(TextListMap recentProjects READ recentProjects WRITE setRecentProjects NOTIFY recentProjectsChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
            hasCompletedOnboardingChanged)
    Q_PROPERTY(bool windowPreviewsEnabled READ windowPreviewsEnabled WRITE setWindowPreviewsEnabled NOTIFY
            windowPreviewsEnabledChanged)
    Q_PROPERTY(bool windowPreviewsMultipleOnly READ windowPreviewsMultipleOnly WRITE setWindowPreviewsMultipleOnly
            NOTIFY windowPreviewsMultipleOnlyChanged)
    Q_PROPERTY(
        bool showDesktopEnabled READ showDesktopEnabled WRITE setShowDesktopEnabled NOTIFY showDesktopEnabledChanged)
    Q_PROPERTY(bool globalHotkeysEnabled READ globalHotkeysEnabled WRITE setGlobalHotkeysEnabled NOTIFY
            globalHotkeysEnabledChanged)
    Q_PROPERTY(bool trayClockEnabled READ trayClockEnabled WRITE setTrayClockEnabled NOTIFY trayClockEnabledChanged)
    Q_PROPERTY(
        bool trayBatteryEnabled READ trayBatteryEnabled WRITE setTrayBatteryEnabled NOTIFY trayBatteryEnabledChanged)
    Q_PROPERTY(bool trayInputSourceEnabled READ trayInputSourceEnabled WRITE setTrayInputSourceEnabled NOTIFY
            trayInputSourceEnabledChanged)
    Q_PROPERTY(bool trayVolumeEnabled READ trayVolumeEnabled WRITE setTrayVolumeEnabled NOTIFY trayVolumeEnabledChanged)
    Q_PROPERTY(bool trayWifiEnabled READ trayWifiEnabled WRITE setTrayWifiEnabled NOTIFY trayWifiEnabledChanged)
    Q_PROPERTY(bool trayStatusItemsEnabled READ trayStatusItemsEnabled WRITE setTrayStatusItemsEnabled NOTIFY
            trayStatusItemsEnabledChanged)
    Q_PROPERTY(QString updateFeedURL READ updateFeedURL WRITE setUpdateFeedURL NOTIFY updateFeedURLChanged)
    Q_PROPERTY(QString updateSkippedVersion READ updateSkippedVersion WRITE setUpdateSkippedVersion NOTIFY
            updateSkippedVersionChanged)
    Q_PROPERTY(QString toggleStartMenuShortcut READ toggleStartMenuShortcut WRITE setToggleStartMenuShortcut NOTIFY
            toggleStartMenuShortcutChanged)
    Q_PROPERTY(QString showDesktopShortcut READ showDesktopShortcut WRITE setShowDesktopShortcut NOTIFY
            showDesktopShortcutChanged)
    Q_PROPERTY(QString launchPinned1Shortcut READ launchPinned1Shortcut WRITE setLaunchPinned1Shortcut NOTIFY
            launchPinned1ShortcutChanged)
    Q_PROPERTY(QString launchPinned2Shortcut READ launchPinned2Shortcut WRITE setLaunchPinned2Shortcut NOTIFY
            launchPinned2ShortcutChanged)
    Q_PROPERTY(QString launchPinned3Shortcut READ launchPinned3Shortcut WRITE setLaunchPinned3Shortcut NOTIFY
            launchPinned3ShortcutChanged)
    Q_PROPERTY(QString launchPinned4Shortcut READ launchPinned4Shortcut WRITE setLaunchPinned4Shortcut NOTIFY
            launchPinned4ShortcutChanged)
    Q_PROPERTY(QString launchPinned5Shortcut READ launchPinned5Shortcut WRITE setLaunchPinned5Shortcut NOTIFY
            launchPinned5ShortcutChanged)
    Q_PROPERTY(QString launchPinned6Shortcut READ launchPinned6Shortcut WRITE setLaunchPinned6Shortcut NOTIFY
            launchPinned6ShortcutChanged)
    Q_PROPERTY(QString launchPinned7Shortcut READ launchPinned7Shortcut WRITE setLaunchPinned7Shortcut NOTIFY
            launchPinned7ShortcutChanged)
    Q_PROPERTY(QString launchPinned8Shortcut READ launchPinned8Shortcut WRITE setLaunchPinned8Shortcut NOTIFY
            launchPinned8ShortcutChanged)
    Q_PROPERTY(QString launchPinned9Shortcut READ launchPinned9Shortcut WRITE setLaunchPinned9Shortcut NOTIFY
            launchPinned9ShortcutChanged)

public:
    // Loads every setting at once; `defaults` must outlive the store, which keeps only a
    // reference.
    explicit PreferencesStore(UserDefaults& defaults, QObject* parent = nullptr);

    // Assigns a setting given as it would be stored under `key`. An unknown key or a value of
    // another kind is refused: false, with `problem` saying why, and the setting stays as it was.
    bool assignStored(const QString& key, const QVariant& stored, QString* problem = nullptr);

    // Runs `reaction` after each assignment announced by `changed` (one of the NOTIFY signals),
    // once the store holds the new value, for as long as `context` lives. A queued reaction runs
    // from the event loop, for one that may delete the object whose action made the assignment.
    template <typename Signal, typename Reaction>
    QMetaObject::Connection afterStored(
        Signal changed, const QObject* context, Reaction reaction, Qt::ConnectionType type = Qt::AutoConnection);

    // The key is a template argument, so each getter gets its own cached row index.
    double barHeight() const { return current<double, PreferenceKeys::barHeight>(); }
    double iconScale() const { return current<double, PreferenceKeys::iconScale>(); }
    double iconPadding() const { return current<double, PreferenceKeys::iconPadding>(); }
    BarPosition position() const { return current<BarPosition, PreferenceKeys::position>(); }
    DisplayMode displayMode() const { return current<DisplayMode, PreferenceKeys::displayMode>(); }
    QString startButtonLabel() const { return current<QString, PreferenceKeys::startButtonLabel>(); }
    // At load this may come from the legacy Boolean; see loadMenuButtonPlacement.
    MenuButtonPlacement menuButtonPlacement() const
    {
        return current<MenuButtonPlacement, PreferenceKeys::menuButtonPlacement>();
    }
    bool showFinderInRunningApps() const { return current<bool, PreferenceKeys::showFinderInRunningApps>(); }
    // Read by LoginItemService at start to bring the autostart registration in line.
    bool launchAtLogin() const { return current<bool, PreferenceKeys::launchAtLogin>(); }
    AppTheme theme() const { return current<AppTheme, PreferenceKeys::theme>(); }
    QString panelTintHex() const { return current<QString, PreferenceKeys::panelTintHex>(); }
    // This and the next two override PreferencesStoring, so code using only that interface reads
    // the same values.
    bool transparencyEnabled() const override { return current<bool, PreferenceKeys::transparencyEnabled>(); }
    double panelOpacity() const override { return current<double, PreferenceKeys::panelOpacity>(); }
    double panelBlurRadius() const override { return current<double, PreferenceKeys::panelBlurRadius>(); }
    ActiveIndicatorStyle activeIndicator() const
    {
        return current<ActiveIndicatorStyle, PreferenceKeys::activeIndicator>();
    }
    bool showRunningIndicators() const { return current<bool, PreferenceKeys::showRunningIndicators>(); }
    // highlightStyle and menuWindowStyle share the HighlightStyle type but are separate rows with
    // separate keys.
    HighlightStyle highlightStyle() const { return current<HighlightStyle, PreferenceKeys::highlightStyle>(); }
    HighlightStyle menuWindowStyle() const { return current<HighlightStyle, PreferenceKeys::menuWindowStyle>(); }
    MenuHeightMode menuHeightMode() const { return current<MenuHeightMode, PreferenceKeys::menuHeightMode>(); }
    SearchFieldPosition searchFieldPosition() const
    {
        return current<SearchFieldPosition, PreferenceKeys::searchFieldPosition>();
    }
    MenuActionsSide menuActionsSide() const { return current<MenuActionsSide, PreferenceKeys::menuActionsSide>(); }
    bool showAppLabels() const { return current<bool, PreferenceKeys::showAppLabels>(); }
    // A copy of the list; changing it does not change the store.
    QStringList pinnedBundleIDs() const { return current<QStringList, PreferenceKeys::pinnedBundleIDs>(); }
    QStringList menuShortcutPaths() const { return current<QStringList, PreferenceKeys::menuShortcutPaths>(); }
    QList<AppFolder> appFolders() const { return current<QList<AppFolder>, PreferenceKeys::appFolders>(); }
    // Returned by value as well; edits need a setter call to be kept.
    PinnedShortcutMap pinnedShortcuts() const { return current<PinnedShortcutMap, PreferenceKeys::pinnedShortcuts>(); }
    bool showRecentInMenu() const { return current<bool, PreferenceKeys::showRecentInMenu>(); }
    bool showShortcutsInMenu() const { return current<bool, PreferenceKeys::showShortcutsInMenu>(); }
    // Project folders by application id as file URL texts, most recent first.
    TextListMap recentProjects() const { return current<TextListMap, PreferenceKeys::recentProjects>(); }
    bool hasCompletedOnboarding() const { return current<bool, PreferenceKeys::hasCompletedOnboarding>(); }
    bool windowPreviewsEnabled() const { return current<bool, PreferenceKeys::windowPreviewsEnabled>(); }
    bool windowPreviewsMultipleOnly() const { return current<bool, PreferenceKeys::windowPreviewsMultipleOnly>(); }
    bool showDesktopEnabled() const { return current<bool, PreferenceKeys::showDesktopEnabled>(); }
    bool globalHotkeysEnabled() const { return current<bool, PreferenceKeys::globalHotkeysEnabled>(); }
    bool trayClockEnabled() const { return current<bool, PreferenceKeys::trayClockEnabled>(); }
    bool trayBatteryEnabled() const { return current<bool, PreferenceKeys::trayBatteryEnabled>(); }
    bool trayInputSourceEnabled() const { return current<bool, PreferenceKeys::trayInputSourceEnabled>(); }
    bool trayVolumeEnabled() const { return current<bool, PreferenceKeys::trayVolumeEnabled>(); }
    bool trayWifiEnabled() const { return current<bool, PreferenceKeys::trayWifiEnabled>(); }
    bool trayStatusItemsEnabled() const { return current<bool, PreferenceKeys::trayStatusItemsEnabled>(); }
    QString updateFeedURL() const { return current<QString, PreferenceKeys::updateFeedURL>(); }
    QString updateSkippedVersion() const { return current<QString, PreferenceKeys::updateSkippedVersion>(); }
    QString toggleStartMenuShortcut() const { return current<QString, PreferenceKeys::toggleStartMenuShortcut>(); }
    QString showDesktopShortcut() const { return current<QString, PreferenceKeys::showDesktopShortcut>(); }
    // Nine separate settings, one per pinned slot, each stored under its own key.
    QString launchPinned1Shortcut() const { return current<QString, PreferenceKeys::launchPinned1Shortcut>(); }
    QString launchPinned2Shortcut() const { return current<QString, PreferenceKeys::launchPinned2Shortcut>(); }
    QString launchPinned3Shortcut() const { return current<QString, PreferenceKeys::launchPinned3Shortcut>(); }
    QString launchPinned4Shortcut() const { return current<QString, PreferenceKeys::launchPinned4Shortcut>(); }
    QString launchPinned5Shortcut() const { return current<QString, PreferenceKeys::launchPinned5Shortcut>(); }
    QString launchPinned6Shortcut() const { return current<QString, PreferenceKeys::launchPinned6Shortcut>(); }
    QString launchPinned7Shortcut() const { return current<QString, PreferenceKeys::launchPinned7Shortcut>(); }
    QString launchPinned8Shortcut() const { return current<QString, PreferenceKeys::launchPinned8Shortcut>(); }
    QString launchPinned9Shortcut() const { return current<QString, PreferenceKeys::launchPinned9Shortcut>(); }

    // Every setter bounds, announces, updates memory, stores and then emits stored, in that order.
    void setBarHeight(double value);
    void setIconScale(double value);
    void setIconPadding(double value);
    void setPosition(BarPosition value);
    void setDisplayMode(DisplayMode value);
    void setStartButtonLabel(const QString& value);
    // The legacy Boolean is left as it is; only the current key is written.
    void setMenuButtonPlacement(MenuButtonPlacement value);
    void setShowFinderInRunningApps(bool value);
    // Changes only the setting; the autostart registration follows through LoginItemService's
    // afterStored reaction.
    void setLaunchAtLogin(bool value);
    void setTheme(AppTheme value);
    void setPanelTintHex(const QString& value);
    void setTransparencyEnabled(bool value);
    void setPanelOpacity(double value);
    void setPanelBlurRadius(double value);
    void setActiveIndicator(ActiveIndicatorStyle value);
    void setShowRunningIndicators(bool value);
    void setHighlightStyle(HighlightStyle value);
    void setMenuWindowStyle(HighlightStyle value);
    void setMenuHeightMode(MenuHeightMode value);
    void setSearchFieldPosition(SearchFieldPosition value);
    void setMenuActionsSide(MenuActionsSide value);
    void setShowAppLabels(bool value);
    // The whole list is written, bounded as one value.
    void setPinnedBundleIDs(const QStringList& value);
    void setMenuShortcutPaths(const QStringList& value);
    void setAppFolders(const QList<AppFolder>& value);
    void setPinnedShortcuts(const PinnedShortcutMap& value);
    void setShowRecentInMenu(bool value);
    void setShowShortcutsInMenu(bool value);
    void setRecentProjects(const TextListMap& value);
    void setHasCompletedOnboarding(bool value);
    void setWindowPreviewsEnabled(bool value);
    void setWindowPreviewsMultipleOnly(bool value);
    void setShowDesktopEnabled(bool value);
    void setGlobalHotkeysEnabled(bool value);
    void setTrayClockEnabled(bool value);
    void setTrayBatteryEnabled(bool value);
    void setTrayInputSourceEnabled(bool value);
    void setTrayVolumeEnabled(bool value);
    void setTrayWifiEnabled(bool value);
    void setTrayStatusItemsEnabled(bool value);
    void setUpdateFeedURL(const QString& value);
    void setUpdateSkippedVersion(const QString& value);
    void setToggleStartMenuShortcut(const QString& value);
    void setShowDesktopShortcut(const QString& value);
    // Each slot has its own setter and signal; none is derived from another.
    void setLaunchPinned1Shortcut(const QString& value);
    void setLaunchPinned2Shortcut(const QString& value);
    void setLaunchPinned3Shortcut(const QString& value);
    void setLaunchPinned4Shortcut(const QString& value);
    void setLaunchPinned5Shortcut(const QString& value);
    void setLaunchPinned6Shortcut(const QString& value);
    void setLaunchPinned7Shortcut(const QString& value);
    void setLaunchPinned8Shortcut(const QString& value);
    void setLaunchPinned9Shortcut(const QString& value);

signals:
    // After an assignment of `key` has been stored; the store holds the new value.
    void stored(const QString& key);

    // Each of these fires from assign with the bounded value, before m_values changes, on every
    // assignment including one that repeats the current value.
    void barHeightChanged(double value);
    void iconScaleChanged(double value);
    void iconPaddingChanged(double value);
    void positionChanged(BarPosition value);
    void displayModeChanged(DisplayMode value);
    void startButtonLabelChanged(const QString& value);
    void menuButtonPlacementChanged(MenuButtonPlacement value);
    void showFinderInRunningAppsChanged(bool value);
    // LoginItemService listens to this through afterStored rather than directly, so it reads the
    // stored value.
    void launchAtLoginChanged(bool value);
    void themeChanged(AppTheme value);
    void panelTintHexChanged(const QString& value);
    // This and the next two signals announce the values behind the PreferencesStoring overrides.
    void transparencyEnabledChanged(bool value);
    void panelOpacityChanged(double value);
    void panelBlurRadiusChanged(double value);
    void activeIndicatorChanged(ActiveIndicatorStyle value);
    void showRunningIndicatorsChanged(bool value);
    void highlightStyleChanged(HighlightStyle value);
    void menuWindowStyleChanged(HighlightStyle value);
    void menuHeightModeChanged(MenuHeightMode value);
    void searchFieldPositionChanged(SearchFieldPosition value);
    void menuActionsSideChanged(MenuActionsSide value);
    void showAppLabelsChanged(bool value);
    void pinnedBundleIDsChanged(const QStringList& value);
    void menuShortcutPathsChanged(const QStringList& value);
    void appFoldersChanged(const QList<AppFolder>& value);
    void pinnedShortcutsChanged(const PinnedShortcutMap& value);
    void showRecentInMenuChanged(bool value);
    void showShortcutsInMenuChanged(bool value);
    // Carries the whole map after each assignment.
    void recentProjectsChanged(const TextListMap& value);
    void hasCompletedOnboardingChanged(bool value);
    void windowPreviewsEnabledChanged(bool value);
    void windowPreviewsMultipleOnlyChanged(bool value);
    void showDesktopEnabledChanged(bool value);
    void globalHotkeysEnabledChanged(bool value);
    void trayClockEnabledChanged(bool value);
    void trayBatteryEnabledChanged(bool value);
    void trayInputSourceEnabledChanged(bool value);
    void trayVolumeEnabledChanged(bool value);
    void trayWifiEnabledChanged(bool value);
    void trayStatusItemsEnabledChanged(bool value);
    void updateFeedURLChanged(const QString& value);
    void updateSkippedVersionChanged(const QString& value);
    void toggleStartMenuShortcutChanged(const QString& value);
    void showDesktopShortcutChanged(const QString& value);
    // One signal per pinned slot; afterStored can tell them apart because each matches a different
    // key.
    void launchPinned1ShortcutChanged(const QString& value);
    void launchPinned2ShortcutChanged(const QString& value);
    void launchPinned3ShortcutChanged(const QString& value);
    void launchPinned4ShortcutChanged(const QString& value);
    void launchPinned5ShortcutChanged(const QString& value);
    void launchPinned6ShortcutChanged(const QString& value);
    void launchPinned7ShortcutChanged(const QString& value);
    void launchPinned8ShortcutChanged(const QString& value);
    void launchPinned9ShortcutChanged(const QString& value);

private:
    // Rebuilds m_values from the settings domain; only the constructor calls it, and it emits
    // nothing.
    void load();
    // Looks at two keys, the current one and the legacy Boolean.
    QVariant loadMenuButtonPlacement() const;
    // Getters run on every relayout: each looks its row up once.
    template <typename T, const char* Key> T current() const
    {
        // Initialized on the first call and then shared by every store instance; this holds
        // because the row order of PreferenceSettings is the same for every instance.
        static const qsizetype index = PreferenceSettings::indexOf(Key);
        // value<T> gives a default-constructed T if the QVariant cannot convert, so each row must
        // hold its property's type.
        return m_values.at(index).template value<T>();
    }
    // `key` must match a row, and `changed` must be that row's NOTIFY signal.
    template <typename T, typename Signal> void assign(const char* key, const T& value, Signal changed);
    // A linear scan over all rows; afterStored runs it once at connect time, not on every
    // emission.
    QString keyAnnouncedBy(const QMetaMethod& changed) const;

    // Not owned: set once in the constructor and never reseated.
    UserDefaults& m_defaults;
    // One value per row of PreferenceSettings, in its order, each of its property's type.
    QVariantList m_values;
};

// Listens to stored, not to `changed`, so the reaction runs only once memory and storage both hold
// the new value.
template <typename Signal, typename Reaction>
QMetaObject::Connection PreferencesStore::afterStored(
    Signal changed, const QObject* context, Reaction reaction, Qt::ConnectionType type)
{
    // The returned connection can be passed to disconnect; it also ends when `context` is
    // destroyed.
    return connect(
        this, &PreferencesStore::stored, context,
        [key = keyAnnouncedBy(QMetaMethod::fromSignal(changed)), reaction = std::move(reaction)](
            const QString& storedKey) {
            // Every stored emission reaches every afterStored lambda; each runs its reaction only
            // for its own key, found once when connecting.
            if (storedKey == key)
                reaction();
        },
        type);
}
