/*
 * Tests PreferencesStore's loading, writing and notifying against a fake defaults domain, and
 * checks the settings table it is built on. Loading reads each key by the rule for its kind, falls
 * back to the default on anything it cannot read, and never writes. Setters write each kind in its
 * stored form and notify before storing; afterStored lets a listener react only once the value is
 * written. Table tests walk PreferenceSettings::all to check that every row round-trips, names
 * exactly one notifying property and has a shortcut default already in normalised form.
 */
#include "core/services/PreferencesStore.h"
#include "core/models/PreferenceKeys.h"
#include "fakes/FakeUserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace K = PreferenceKeys;

// An empty fake domain must yield every default listed here and leave the write counter at zero.
TEST(PreferencesStore, EmptyDomainGivesTheDefaults)
{
    FakeUserDefaults defaults;
    const PreferencesStore p(defaults);
    EXPECT_EQ(p.barHeight(), 48.0);
    EXPECT_EQ(p.iconScale(), 1.0);
    EXPECT_EQ(p.iconPadding(), 0.06);
    EXPECT_EQ(p.position(), BarPosition::Bottom);
    EXPECT_EQ(p.displayMode(), DisplayMode::All);
    EXPECT_EQ(p.startButtonLabel(), "");
    EXPECT_EQ(p.menuButtonPlacement(), MenuButtonPlacement::Start);
    EXPECT_TRUE(p.launchAtLogin());
    EXPECT_EQ(p.theme(), AppTheme::Auto);
    EXPECT_EQ(p.panelTintHex(), "");
    EXPECT_TRUE(p.transparencyEnabled());
    EXPECT_EQ(p.panelOpacity(), 1.0);
    EXPECT_EQ(p.panelBlurRadius(), 20.0);
    EXPECT_EQ(p.activeIndicator(), ActiveIndicatorStyle::Underline);
    EXPECT_TRUE(p.showRunningIndicators());
    EXPECT_EQ(p.highlightStyle(), HighlightStyle::Mac);
    EXPECT_EQ(p.menuWindowStyle(), HighlightStyle::Mac);
    EXPECT_EQ(p.menuHeightMode(), MenuHeightMode::Standard);
    EXPECT_EQ(p.searchFieldPosition(), SearchFieldPosition::Bottom);
    EXPECT_EQ(p.menuActionsSide(), MenuActionsSide::Right);
    EXPECT_TRUE(p.pinnedBundleIDs().isEmpty());
    EXPECT_TRUE(p.appFolders().isEmpty());
    EXPECT_TRUE(p.pinnedShortcuts().isEmpty());
    EXPECT_TRUE(p.showRecentInMenu());
    EXPECT_TRUE(p.showShortcutsInMenu());
    EXPECT_TRUE(p.windowPreviewsMultipleOnly());
    EXPECT_EQ(p.toggleStartMenuShortcut(), "Meta+Alt+Space");
    EXPECT_EQ(p.showDesktopShortcut(), "Meta+Alt+D");
    EXPECT_EQ(p.launchPinned1Shortcut(), "Meta+Alt+1");
    EXPECT_EQ(p.launchPinned9Shortcut(), "Meta+Alt+9");
    // Each of these features defaults to false, so they are checked together in one loop.
    for (bool feature : { p.showFinderInRunningApps(), p.showAppLabels(), p.hasCompletedOnboarding(),
             p.windowPreviewsEnabled(), p.showDesktopEnabled(), p.globalHotkeysEnabled(), p.trayClockEnabled(),
             p.trayBatteryEnabled(), p.trayInputSourceEnabled(), p.trayVolumeEnabled(), p.trayWifiEnabled() })
        EXPECT_FALSE(feature);
    EXPECT_EQ(defaults.writes, 0) << "loading must not write";
}

// Encodes an array or an object as JSON bytes; any value that is not an array goes through
// toObject, so a scalar would encode as an empty object.
QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
}

// A complete folder record, reused by the load cases and by sampleOf.
const QJsonObject folder { { "id", "F1" }, { "name", "Games" }, { "bundleIDs", QJsonArray { "a", "b" } },
    { "isExpanded", true } };

// One load scenario: a name for the trace, the raw domain contents and a predicate on the store
// built from them.
struct LoadCase {
    const char* name;
    QVariantMap stored;
    std::function<bool(const PreferencesStore&)> holds;
};

// The legacy Boolean key sets menuButtonPlacement only when the new key is missing or is not text,
// and unknown new text gives the default, not the legacy value. Enum texts match case-sensitively.
// A default-true Boolean ignores text, while default-false ones read a number or YES as true and
// other text as false. Whole numbers read as reals but Booleans do not. A single malformed element
// drops a whole list, folder list or shortcut map, and text in place of record bytes counts as no
// data.
const LoadCase loadCases[] = {
    { "old start-at-end key migrates", { { K::legacyStartButtonAtEnd, true } },
        [](auto& p) { return p.menuButtonPlacement() == MenuButtonPlacement::AfterTray; } },
    { "old key false", { { K::legacyStartButtonAtEnd, false } },
        [](auto& p) { return p.menuButtonPlacement() == MenuButtonPlacement::Start; } },
    { "new key wins over old", { { K::legacyStartButtonAtEnd, true }, { K::menuButtonPlacement, "beforeTray" } },
        [](auto& p) { return p.menuButtonPlacement() == MenuButtonPlacement::BeforeTray; } },
    { "unknown new text does not fall back to old key",
        { { K::legacyStartButtonAtEnd, true }, { K::menuButtonPlacement, "middle" } },
        [](auto& p) { return p.menuButtonPlacement() == MenuButtonPlacement::Start; } },
    { "new key of another kind reads the old key",
        { { K::legacyStartButtonAtEnd, true }, { K::menuButtonPlacement, 3 } },
        [](auto& p) { return p.menuButtonPlacement() == MenuButtonPlacement::AfterTray; } },
    { "enum text is case-sensitive", { { K::searchFieldPosition, "Top" } },
        [](auto& p) { return p.searchFieldPosition() == SearchFieldPosition::Bottom; } },
    { "unknown position", { { K::position, "center" } }, [](auto& p) { return p.position() == BarPosition::Bottom; } },
    { "known position", { { K::position, "left" } }, [](auto& p) { return p.position() == BarPosition::Left; } },
    { "stored false launch at login", { { K::launchAtLogin, false } }, [](auto& p) { return !p.launchAtLogin(); } },
    { "default-true setting ignores a text", { { K::launchAtLogin, "false" } },
        [](auto& p) { return p.launchAtLogin(); } },
    { "default-false setting reads a number", { { K::hasCompletedOnboarding, 1 } },
        [](auto& p) { return p.hasCompletedOnboarding(); } },
    { "default-false setting reads YES", { { K::trayClockEnabled, "YES" } },
        [](auto& p) { return p.trayClockEnabled(); } },
    { "default-false setting reads other text as false", { { K::trayClockEnabled, "sure" } },
        [](auto& p) { return !p.trayClockEnabled(); } },
    { "real of the wrong kind", { { K::barHeight, "56" } }, [](auto& p) { return p.barHeight() == 48.0; } },
    { "stored zero is a value", { { K::panelBlurRadius, 0.0 } }, [](auto& p) { return p.panelBlurRadius() == 0.0; } },
    { "whole numbers are reals", { { K::barHeight, 56 } }, [](auto& p) { return p.barHeight() == 56.0; } },
    { "Boolean is not a real", { { K::iconScale, true } }, [](auto& p) { return p.iconScale() == 1.0; } },
    { "string list", { { K::pinnedBundleIDs, QVariantList { "org.gnome.Nautilus", "firefox-esr" } } },
        [](auto& p) {
            return p.pinnedBundleIDs() == QStringList { "org.gnome.Nautilus", "firefox-esr" };
        } },
    { "list with a non-string is dropped whole", { { K::pinnedBundleIDs, QVariantList { "xterm", 4 } } },
        [](auto& p) { return p.pinnedBundleIDs().isEmpty(); } },
    { "folders", { { K::appFolders, json(QJsonArray { folder }) } },
        [](auto& p) {
            // The folder's JSON fields map in order to id, name, bundle ids and expanded state.
            return p.appFolders() == QList<AppFolder> { { "F1", "Games", { "a", "b" }, true } };
        } },
    { "folder without isExpanded drops the list",
        { { K::appFolders,
            json(QJsonArray {
                folder, QJsonObject { { "id", "F2" }, { "name", "x" }, { "bundleIDs", QJsonArray {} } } }) } },
        [](auto& p) { return p.appFolders().isEmpty(); } },
    { "folders stored as text are not data", { { K::appFolders, QString::fromUtf8(json(QJsonArray { folder })) } },
        [](auto& p) { return p.appFolders().isEmpty(); } },
    { "corrupt shortcut data", { { K::pinnedShortcuts, QByteArray("{not json") } },
        [](auto& p) { return p.pinnedShortcuts().isEmpty(); } },
    { "shortcuts",
        { { K::pinnedShortcuts,
            json(QJsonObject { { "xterm",
                QJsonArray { QJsonObject { { "id", "1" }, { "name", "Home" }, { "target", "/root" } } } } }) } },
        [](auto& p) {
            // A shortcut's JSON fields map to id, name and target, grouped under the application
            // key.
            return p.pinnedShortcuts().value("xterm") == QList<PinnedShortcut> { { "1", "Home", "/root" } };
        } },
    { "shortcut lacking a target drops the map",
        { { K::pinnedShortcuts,
            json(QJsonObject { { "xterm", QJsonArray { QJsonObject { { "id", "1" }, { "name", "Home" } } } } }) } },
        [](auto& p) { return p.pinnedShortcuts().isEmpty(); } },
    { "a shortcut in another spelling is kept in Qt's", { { K::showDesktopShortcut, "meta+alt+d" } },
        [](auto& p) { return p.showDesktopShortcut() == "Meta+Alt+D"; } },
    { "an empty shortcut is none", { { K::showDesktopShortcut, "" } },
        [](auto& p) { return p.showDesktopShortcut().isEmpty(); } },
    { "a shortcut that names no key", { { K::showDesktopShortcut, "Meta+Alt+Nothing" } },
        [](auto& p) { return p.showDesktopShortcut() == "Meta+Alt+D"; } },
    { "a shortcut of two keys in a row", { { K::launchPinned2Shortcut, "Ctrl+X, Ctrl+C" } },
        [](auto& p) { return p.launchPinned2Shortcut() == "Meta+Alt+2"; } },
    { "a shortcut of the wrong kind", { { K::toggleStartMenuShortcut, 32 } },
        [](auto& p) { return p.toggleStartMenuShortcut() == "Meta+Alt+Space"; } },
};

TEST(PreferencesStore, LoadsEachKindByItsRule)
{
    // Each case uses a fresh fake domain and a temporary store, so cases cannot affect one
    // another.
    for (const LoadCase& c : loadCases) {
        SCOPED_TRACE(c.name);
        FakeUserDefaults defaults;
        defaults.values = c.stored;
        EXPECT_TRUE(c.holds(PreferencesStore(defaults)));
    }
}

// Position is written as lowercase text, bar height as a double even from an int argument, and
// placement as camelCase text without writing the legacy key; folders are written as JSON bytes.
TEST(PreferencesStore, WritesEachKindInItsStoredForm)
{
    FakeUserDefaults defaults;
    PreferencesStore p(defaults);
    p.setPosition(BarPosition::Left);
    p.setBarHeight(56);
    p.setTrayClockEnabled(true);
    p.setMenuButtonPlacement(MenuButtonPlacement::AfterTray);
    p.setPinnedBundleIDs({ "xterm" });
    p.setAppFolders({ { "F1", "Games", { "a" }, false } });

    EXPECT_EQ(defaults.values.value(K::position), QVariant("left"));
    EXPECT_EQ(defaults.values.value(K::barHeight).typeId(), QMetaType::Double);
    EXPECT_EQ(defaults.values.value(K::trayClockEnabled), QVariant(true));
    EXPECT_EQ(defaults.values.value(K::menuButtonPlacement), QVariant("afterTray"));
    EXPECT_FALSE(defaults.values.contains(K::legacyStartButtonAtEnd));
    EXPECT_EQ(defaults.values.value(K::pinnedBundleIDs).toStringList(), QStringList { "xterm" });

    const QVariant folders = defaults.values.value(K::appFolders);
    ASSERT_EQ(folders.typeId(), QMetaType::QByteArray);
    const QJsonArray array = QJsonDocument::fromJson(folders.toByteArray()).array();
    ASSERT_EQ(array.size(), 1);
    // QJsonObject keeps its keys sorted, so this checks the exact set of four field names, not the
    // order they were written in.
    EXPECT_EQ(array[0].toObject().keys(), (QStringList { "bundleIDs", "id", "isExpanded", "name" }));

    // What was written loads back the same.
    const PreferencesStore reloaded(defaults);
    EXPECT_EQ(reloaded.position(), BarPosition::Left);
    EXPECT_EQ(reloaded.appFolders(), p.appFolders());
}

// The handler reads the store back. The first call sees the old 48, so the change signal fires
// before the value is stored. The repeated 56 still notifies and still writes, so setters do not
// skip unchanged values.
TEST(PreferencesStore, NotifiesBeforeStoringAndOnEveryAssignment)
{
    FakeUserDefaults defaults;
    PreferencesStore p(defaults);
    QList<std::pair<double, double>> seen; // (handed, read back)
    QObject::connect(&p, &PreferencesStore::barHeightChanged, [&](double handed) {
        seen.append({ handed, p.barHeight() });
    });
    p.setBarHeight(56);
    p.setBarHeight(56);
    EXPECT_EQ(seen, (QList<std::pair<double, double>> { { 56, 48 }, { 56, 56 } }));
    EXPECT_EQ(defaults.writes, 2);
}

TEST(PreferencesStore, EffectiveValuesFollowTransparency)
{
    FakeUserDefaults defaults;
    defaults.values = { { K::panelOpacity, 0.3 }, { K::panelBlurRadius, 12.0 } };
    PreferencesStore p(defaults);
    EXPECT_DOUBLE_EQ(p.effectivePanelOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(p.effectivePanelBlurRadius(), 12.0);
    p.setTransparencyEnabled(false);
    EXPECT_DOUBLE_EQ(p.effectivePanelOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(p.effectivePanelBlurRadius(), 0.0);
}

// Reads a setting through Qt's property system by the row's property name, the same path QML
// bindings would use.
QVariant readProperty(const PreferencesStore& store, const PreferenceSetting& setting)
{
    return store.property(setting.property);
}

// A value of the setting's kind that is not its default.
QVariant sampleOf(const PreferenceSetting& setting)
{
    // One overload per rule kind, chosen by visiting the row's rule variant. Each returns a value
    // the rule accepts that differs from its fallback, or an invalid QVariant when none is found,
    // which the caller asserts against.
    struct Sample {
        // For a real, the maximum, unless the fallback is the maximum; then the minimum.
        QVariant operator()(const RealRule& r) const { return r.fallbackValue == r.maximum ? r.minimum : r.maximum; }
        QVariant operator()(const BooleanRule& r) const { return !r.fallbackValue; }
        QVariant operator()(const TextRule&) const { return QStringLiteral("Apps"); }
        QVariant operator()(const ShortcutRule&) const { return QStringLiteral("Ctrl+Alt+T"); }
        QVariant operator()(const TextListRule&) const { return QStringList { "org.gnome.Nautilus", "firefox-esr" }; }
        QVariant operator()(const TextListMapRule&) const
        {
            return QVariant::fromValue(TextListMap { { "xterm", { "file:///root/site", "file:///tmp" } } });
        }
        // Returns the first raw choice whose parsed value differs from the fallback.
        QVariant operator()(const ChoiceRule& r) const
        {
            for (const QString& raw : r.rawValues)
                if (r.fromRaw(raw) != r.fallbackValue)
                    return r.fromRaw(raw);
            return {};
        }
        // Tries a folder array and then a shortcut map and returns whichever the rule decodes, so
        // one overload serves both record settings.
        QVariant operator()(const RecordRule& r) const
        {
            const QJsonObject shortcut { { "id", "1" }, { "name", "Home" }, { "target", "/root" } };
            for (const QJsonValue& sample :
                { QJsonValue(QJsonArray { folder }), QJsonValue(QJsonObject { { "xterm", QJsonArray { shortcut } } }) })
                if (const auto value = r.decode(json(sample)))
                    return *value;
            return {};
        }
    };
    return std::visit(Sample {}, setting.rule);
}

TEST(PreferencesSettingsTable, EverySettingLoadsItsDefaultAndRoundTrips)
{
    // For each row, a fresh store must read the fallback. A sample set through setProperty must
    // read back, be written under the row's key, and be read again by a new store on the same
    // domain.
    for (const PreferenceSetting& setting : PreferenceSettings::all()) {
        SCOPED_TRACE(setting.key);
        FakeUserDefaults defaults;
        PreferencesStore store(defaults);
        EXPECT_EQ(readProperty(store, setting), setting.fallback());

        const QVariant sample = sampleOf(setting);
        ASSERT_TRUE(sample.isValid());
        ASSERT_NE(sample, setting.fallback());
        ASSERT_TRUE(store.setProperty(setting.property, sample));
        EXPECT_EQ(readProperty(store, setting), sample);
        EXPECT_TRUE(defaults.values.contains(setting.key));
        EXPECT_EQ(readProperty(PreferencesStore(defaults), setting), sample) << "after a restart";
    }
}

TEST(PreferencesSettingsTable, EveryStorePropertyHasExactlyOneRowWithANotifySignal)
{
    const QMetaObject& meta = PreferencesStore::staticMetaObject;
    QStringList properties;
    // Starting at propertyOffset leaves out properties inherited from QObject, so only the store's
    // own are listed, in declaration order.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        properties.append(QLatin1String(meta.property(i).name()));
    QStringList rows;
    for (const PreferenceSetting& setting : PreferenceSettings::all()) {
        rows.append(QLatin1String(setting.property));
        const int index = meta.indexOfProperty(setting.property);
        ASSERT_GE(index, 0) << setting.property;
        EXPECT_TRUE(meta.property(index).hasNotifySignal()) << setting.property;
        // find must return this exact row; with two rows sharing a key, the second would fail
        // here.
        EXPECT_EQ(PreferenceSettings::find(QLatin1String(setting.key)), &setting);
    }
    // Row order must match property declaration order, with nothing extra and nothing missing on
    // either side.
    EXPECT_EQ(rows, properties);
}

TEST(PreferencesSettingsTable, ShortcutDefaultsAreInTheFormQtWrites)
{
    for (const PreferenceSetting& setting : PreferenceSettings::all()) {
        if (const auto* rule = std::get_if<ShortcutRule>(&setting.rule)) {
            // Normalising a shortcut default must leave it unchanged.
            EXPECT_EQ(rule->bounded(rule->fallback()), rule->fallback()) << setting.key;
        }
    }
}

// The reaction runs only for positionChanged and only after the value is in the defaults. It also
// runs for a repeated value and for assignStored, and stops once its context object is destroyed.
TEST(PreferencesStore, ReactsAfterStoringOnlyToTheAnnouncedSetting)
{
    FakeUserDefaults defaults;
    PreferencesStore p(defaults);
    auto context = std::make_unique<QObject>();
    QList<std::pair<BarPosition, QVariant>> seen; // (read back, stored)
    p.afterStored(&PreferencesStore::positionChanged, context.get(), [&] {
        seen.append({ p.position(), defaults.values.value(K::position) });
    });

    p.setBarHeight(56);
    EXPECT_TRUE(seen.isEmpty());
    p.setPosition(BarPosition::Left);
    p.setPosition(BarPosition::Left);
    EXPECT_TRUE(p.assignStored(K::position, "right"));
    EXPECT_EQ(seen,
        (QList<std::pair<BarPosition, QVariant>> {
            { BarPosition::Left, "left" }, { BarPosition::Left, "left" }, { BarPosition::Right, "right" } }));

    context.reset();
    p.setPosition(BarPosition::Top);
    EXPECT_EQ(seen.size(), 3) << "no reaction once the context is gone";
}

TEST(PreferencesStore, ReactsAfterStoringFromTheEventLoopWhenQueued)
{
    FakeUserDefaults defaults;
    PreferencesStore p(defaults);
    QObject context;
    QList<double> seen;
    // With a queued connection both reactions wait for processEvents, and both then read the
    // latest stored value, 60.
    p.afterStored(
        &PreferencesStore::barHeightChanged, &context, [&] { seen.append(p.barHeight()); }, Qt::QueuedConnection);
    p.setBarHeight(56);
    p.setBarHeight(60);
    EXPECT_TRUE(seen.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (QList<double> { 60, 60 }));
}

} // namespace
