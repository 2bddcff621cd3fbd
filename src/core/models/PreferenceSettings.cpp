/*
 * Declares every stored setting once in a static table, pairing each key with its property name
 * and a rule. Each operation on a setting goes through std::visit to that rule. The caps below
 * bound texts, lists and records. find looks a row up by key text, and indexOf looks it up by key
 * constant.
 */
#include "PreferenceSettings.h"

#include "AppFolder.h"
#include "PinnedShortcut.h"
#include "PreferenceKeys.h"
#include "SettingEnums.h"

#include <cstring>

namespace K = PreferenceKeys;
using SettingRules::capped;

namespace {

// Caps far beyond real use: they only keep a broken or hostile value from growing every reader.
constexpr qsizetype labelLength = 256; // the offered labels are five letters at most
constexpr qsizetype tintLength = 64; // a tint is nine characters at most ("#RRGGBBAA")
constexpr qsizetype idLength = 512; // an application id, a folder's or a shortcut's name
constexpr qsizetype pathLength = 4096; // PATH_MAX
constexpr qsizetype versionLength = 64; // "1.4.0-beta.2" is twelve
constexpr qsizetype pinnedCount = 512; // the widest bars show about two hundred buttons
constexpr qsizetype shortcutPathCount = 256; // the Start menu's shortcut column shows about a dozen
constexpr qsizetype recordCount = 512; // folders, members of one, applications with shortcuts, shortcuts of one
constexpr qsizetype recentPerApp = 10; // project folders remembered per application
// 3 × 4096 = 12288 characters, as each escaped byte becomes three characters such as "%2F".
constexpr qsizetype urlLength = 3 * pathLength; // a file URL of the longest path, every byte escaped

// Keeps the first maxCount texts and cuts each to maxLength. mid leaves shorter lists whole, so
// 600 entries keep 512 while 5 keep 5.
QStringList cappedList(const QStringList& texts, qsizetype maxCount, qsizetype maxLength)
{
    QStringList result = texts.mid(0, maxCount);
    for (QString& text : result)
        text = capped(text, maxLength);
    return result;
}

QVariant capFolders(const QVariant& value)
{
    // A variant not holding a folder list yields an empty list here, so the result is an empty
    // list of folders.
    QList<AppFolder> folders = value.value<QList<AppFolder>>().mid(0, recordCount);
    for (AppFolder& folder : folders) {
        folder.id = capped(folder.id, idLength);
        folder.name = capped(folder.name, idLength);
        // Each folder's member ids are capped like the pinned list: at most recordCount ids of
        // idLength characters each.
        folder.bundleIDs = cappedList(folder.bundleIDs, recordCount, idLength);
    }
    return QVariant::fromValue(folders);
}

QVariant capShortcuts(const QVariant& value)
{
    const PinnedShortcutMap shortcuts = value.value<PinnedShortcutMap>();
    PinnedShortcutMap result;
    // Stops once recordCount applications are kept. Map iteration is by key, so the applications
    // whose ids sort first survive.
    for (auto it = shortcuts.begin(); it != shortcuts.end() && result.size() < recordCount; ++it) {
        QList<PinnedShortcut> list = it.value().mid(0, recordCount);
        for (PinnedShortcut& shortcut : list)
            shortcut = { capped(shortcut.id, idLength), capped(shortcut.name, idLength),
                capped(shortcut.target, pathLength) };
        // The key is capped too, so an overlong application id is stored cut to idLength.
        result.insert(capped(it.key(), idLength), list);
    }
    return QVariant::fromValue(result);
}

// The record rule is given, in order: a description, an empty folder list, a decoder that yields
// nothing where AppFolder::decodeList rejects the JSON, an encoder back to JSON, and capFolders.
RecordRule folderList()
{
    return {
        "a JSON list of folders {id, name, bundleIDs, isExpanded}",
        QVariant::fromValue(QList<AppFolder>()),
        [](const QByteArray& json) -> std::optional<QVariant> {
            if (const auto folders = AppFolder::decodeList(json))
                return QVariant::fromValue(*folders);
            return std::nullopt;
        },
        [](const QVariant& value) { return AppFolder::encodeList(value.value<QList<AppFolder>>()); },
        capFolders,
    };
}

// Built like folderList, with PinnedShortcuts::decode and encode and with capShortcuts; the value
// is a PinnedShortcutMap held in a QVariant.
RecordRule shortcutMap()
{
    return {
        "a JSON object of shortcut lists {id, name, target} by application id",
        QVariant::fromValue(PinnedShortcutMap()),
        [](const QByteArray& json) -> std::optional<QVariant> {
            if (const auto shortcuts = PinnedShortcuts::decode(json))
                return QVariant::fromValue(*shortcuts);
            return std::nullopt;
        },
        [](const QVariant& value) { return PinnedShortcuts::encode(value.value<PinnedShortcutMap>()); },
        capShortcuts,
    };
}

// The ranges are those the settings window offers.
std::span<const PreferenceSetting> table()
{
    // A function-local static is built once, on first call, and lives until program exit, so the
    // pointers find returns and the indices indexOf returns stay valid.
    static const PreferenceSetting rows[] = {
        { K::barHeight, "barHeight", RealRule { 48.0, 40.0, 72.0 } },
        { K::iconScale, "iconScale", RealRule { 1.0, 0.6, 1.2 } },
        { K::iconPadding, "iconPadding", RealRule { 0.06, 0.0, 0.2 } },
        { K::position, "position", ChoiceRule::of<BarPosition>() },
        { K::displayMode, "displayMode", ChoiceRule::of<DisplayMode>() },
        { K::startButtonLabel, "startButtonLabel", TextRule { labelLength } },
        { K::menuButtonPlacement, "menuButtonPlacement", ChoiceRule::of<MenuButtonPlacement>() },
        { K::showFinderInRunningApps, "showFinderInRunningApps", BooleanRule { false } },
        { K::launchAtLogin, "launchAtLogin", BooleanRule { true } },
        { K::theme, "theme", ChoiceRule::of<AppTheme>() },
        { K::panelTintHex, "panelTintHex", TextRule { tintLength } },
        { K::transparencyEnabled, "transparencyEnabled", BooleanRule { true } },
        { K::panelOpacity, "panelOpacity", RealRule { 1.0, 0.2, 1.0 } },
        { K::panelBlurRadius, "panelBlurRadius", RealRule { 20.0, 0.0, 40.0 } },
        { K::activeIndicator, "activeIndicator", ChoiceRule::of<ActiveIndicatorStyle>() },
        { K::showRunningIndicators, "showRunningIndicators", BooleanRule { true } },
        { K::highlightStyle, "highlightStyle", ChoiceRule::of<HighlightStyle>() },
        { K::menuWindowStyle, "menuWindowStyle", ChoiceRule::of<HighlightStyle>() },
        { K::menuHeightMode, "menuHeightMode", ChoiceRule::of<MenuHeightMode>() },
        { K::searchFieldPosition, "searchFieldPosition", ChoiceRule::of<SearchFieldPosition>() },
        { K::menuActionsSide, "menuActionsSide", ChoiceRule::of<MenuActionsSide>() },
        { K::showAppLabels, "showAppLabels", BooleanRule { false } },
        { K::pinnedBundleIDs, "pinnedBundleIDs", TextListRule { pinnedCount, idLength } },
        { K::menuShortcutPaths, "menuShortcutPaths", TextListRule { shortcutPathCount, pathLength } },
        { K::appFolders, "appFolders", folderList() },
        { K::pinnedShortcuts, "pinnedShortcuts", shortcutMap() },
        { K::showRecentInMenu, "showRecentInMenu", BooleanRule { true } },
        { K::showShortcutsInMenu, "showShortcutsInMenu", BooleanRule { true } },
        { K::recentProjects, "recentProjects", TextListMapRule { recordCount, recentPerApp, urlLength } },
        { K::hasCompletedOnboarding, "hasCompletedOnboarding", BooleanRule { false } },
        { K::windowPreviewsEnabled, "windowPreviewsEnabled", BooleanRule { false } },
        { K::windowPreviewsMultipleOnly, "windowPreviewsMultipleOnly", BooleanRule { true } },
        { K::showDesktopEnabled, "showDesktopEnabled", BooleanRule { false } },
        { K::globalHotkeysEnabled, "globalHotkeysEnabled", BooleanRule { false } },
        { K::trayClockEnabled, "trayClockEnabled", BooleanRule { false } },
        { K::trayBatteryEnabled, "trayBatteryEnabled", BooleanRule { false } },
        { K::trayInputSourceEnabled, "trayInputSourceEnabled", BooleanRule { false } },
        { K::trayVolumeEnabled, "trayVolumeEnabled", BooleanRule { false } },
        { K::trayWifiEnabled, "trayWifiEnabled", BooleanRule { false } },
        { K::trayStatusItemsEnabled, "trayStatusItemsEnabled", BooleanRule { true } },
        // Empty: the feed the build names, if any.
        { K::updateFeedURL, "updateFeedURL", TextRule { urlLength } },
        { K::updateSkippedVersion, "updateSkippedVersion", TextRule { versionLength } },
        // Super is Meta to Qt.
        { K::toggleStartMenuShortcut, "toggleStartMenuShortcut", ShortcutRule { "Meta+Alt+Space" } },
        { K::showDesktopShortcut, "showDesktopShortcut", ShortcutRule { "Meta+Alt+D" } },
        { K::launchPinned1Shortcut, "launchPinned1Shortcut", ShortcutRule { "Meta+Alt+1" } },
        { K::launchPinned2Shortcut, "launchPinned2Shortcut", ShortcutRule { "Meta+Alt+2" } },
        { K::launchPinned3Shortcut, "launchPinned3Shortcut", ShortcutRule { "Meta+Alt+3" } },
        { K::launchPinned4Shortcut, "launchPinned4Shortcut", ShortcutRule { "Meta+Alt+4" } },
        { K::launchPinned5Shortcut, "launchPinned5Shortcut", ShortcutRule { "Meta+Alt+5" } },
        { K::launchPinned6Shortcut, "launchPinned6Shortcut", ShortcutRule { "Meta+Alt+6" } },
        { K::launchPinned7Shortcut, "launchPinned7Shortcut", ShortcutRule { "Meta+Alt+7" } },
        { K::launchPinned8Shortcut, "launchPinned8Shortcut", ShortcutRule { "Meta+Alt+8" } },
        { K::launchPinned9Shortcut, "launchPinned9Shortcut", ShortcutRule { "Meta+Alt+9" } },
    };
    // The array converts to a span over every row, in table order.
    return rows;
}

} // namespace

QVariant PreferenceSetting::fallback() const
{
    // std::visit calls the matching member on whichever rule kind the variant holds. Every
    // alternative of SettingRule must therefore provide fallback, load, parse, bounded, toStored
    // and expected, or these lambdas do not compile.
    return std::visit([](const auto& r) { return r.fallback(); }, rule);
}

QVariant PreferenceSetting::load(const QVariant& stored) const
{
    return std::visit([&](const auto& r) { return r.load(stored); }, rule);
}

std::optional<QVariant> PreferenceSetting::parse(const QVariant& stored, QString& problem) const
{
    // Parsing only checks the kind. A value of the right kind but out of range is not a problem;
    // bounded brings it within range below.
    const auto value = std::visit([&](const auto& r) { return r.parse(stored); }, rule);
    if (!value) {
        // The sentence names the raw key, what the rule expects and what was given, in the form
        // "pellux.barHeight takes …, not …", filled with the rule's and SettingRules::describe's
        // words.
        problem
            = QStringLiteral("%1 takes %2, not %3").arg(QLatin1String(key), expected(), SettingRules::describe(stored));
        return std::nullopt;
    }
    return bounded(*value);
}

QVariant PreferenceSetting::bounded(const QVariant& value) const
{
    return std::visit([&](const auto& r) { return r.bounded(value); }, rule);
}

QVariant PreferenceSetting::toStored(const QVariant& value) const
{
    return std::visit([&](const auto& r) { return r.toStored(value); }, rule);
}

QString PreferenceSetting::expected() const
{
    return std::visit([](const auto& r) { return r.expected(); }, rule);
}

namespace PreferenceSettings {

std::span<const PreferenceSetting> all()
{
    return table();
}

const PreferenceSetting* find(const QString& key)
{
    // Compares the full key text row by row and returns a pointer into the static table, or
    // nullptr for an unknown key.
    for (const PreferenceSetting& setting : table())
        if (key == QLatin1String(setting.key))
            return &setting;
    return nullptr;
}

qsizetype indexOf(const char* key)
{
    const auto rows = table();
    // The key constants are single objects, so their address finds the row without comparing text.
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        if (rows[i].key == key)
            return i;
    // A key with the same text at a different address, such as a copy or a literal spelled out
    // elsewhere, is found by this text comparison.
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
        if (std::strcmp(rows[i].key, key) == 0)
            return i;
    // -1 when neither pass matches, as for legacyStartButtonAtEnd, which has no row.
    return -1;
}

} // namespace PreferenceSettings
