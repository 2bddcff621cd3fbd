/*
 * Exercises PreferencesStore::assignStored, which takes a setting key and a value in its stored
 * form and checks the value against that setting's rule. On success it updates the property,
 * writes the fake defaults and emits both the per-setting change signal and stored. Table-driven
 * cases show, for each kind of setting, which variant types are refused with a problem text and no
 * side effects. Other cases show how numbers, texts, lists, records and shortcuts are clamped or
 * normalised, both when loaded and when assigned.
 */
#include "core/models/PreferenceKeys.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeUserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace K = PreferenceKeys;

// One folder record encoded as JSON bytes, which is the stored form appFolders accepts; the same
// text as a QString is refused below.
const QByteArray oneFolder = QJsonDocument(
    QJsonArray { QJsonObject {
        { "id", "F1" },
        { "name", "Games" },
        { "bundleIDs", QJsonArray { "a" } },
        { "isExpanded", true },
    } }).toJson();

TEST(PreferencesStore, AssignsAStoredFormOfTheSettingsKind)
{
    FakeUserDefaults defaults;
    PreferencesStore p(defaults);
    QList<BarPosition> published;
    QObject::connect(&p, &PreferencesStore::positionChanged, [&](BarPosition v) { published.append(v); });

    // An enum setting is assigned by its lowercase text, and that same text is what lands in the
    // defaults.
    EXPECT_TRUE(p.assignStored(K::position, "right"));
    EXPECT_EQ(p.position(), BarPosition::Right);
    EXPECT_EQ(published, QList<BarPosition> { BarPosition::Right });
    EXPECT_EQ(defaults.values.value(K::position), QVariant("right"));

    // A QStringList, a bool and JSON bytes are the stored forms of text-list, Boolean and record
    // settings.
    EXPECT_TRUE(p.assignStored(K::pinnedBundleIDs, QStringList { "xterm" }));
    EXPECT_EQ(p.pinnedBundleIDs(), QStringList { "xterm" });
    EXPECT_TRUE(p.assignStored(K::windowPreviewsEnabled, true));
    EXPECT_TRUE(p.windowPreviewsEnabled());
    EXPECT_TRUE(p.assignStored(K::appFolders, oneFolder));
    EXPECT_EQ(p.appFolders().size(), 1);

    QString problem;
    // An unknown key fails, fills the optional problem text and writes nothing to the defaults.
    EXPECT_FALSE(p.assignStored("pellux.noSuchSetting", true, &problem));
    EXPECT_EQ(problem, "pellux.noSuchSetting is not a setting");
    EXPECT_FALSE(defaults.values.contains("pellux.noSuchSetting"));
}

// One row per kind of setting: values of another kind are refused and change nothing; the value
// that fits is taken, so each row shows where the line runs.
TEST(PreferencesStore, RefusesAssignmentsOfAnotherKindAndKeepsTheValue)
{
    const QVariant point = QVariant::fromValue(QPointF(1, 2));
    const QVariantMap dictionary { { "a", 1 } };
    struct Case {
        const char* key;
        QVariant stored;
        bool taken;
    };
    // Rows to note: a whole and a fractional number both fit a real, but text, Boolean, lists,
    // points and an invalid variant do not. A Boolean setting refuses 1. An empty QVariantList
    // counts as an empty text list, but a list with a non-text member or a map does not. Records
    // must be QByteArray of valid JSON within RecordRule::maxBytes, and the right shape. A
    // shortcut must be a single valid chord, and the empty text means none.
    const Case cases[] = {
        { K::barHeight, "72", false },
        { K::barHeight, true, false },
        { K::barHeight, QVariantList { 56 }, false },
        { K::barHeight, point, false },
        { K::barHeight, QVariant(), false },
        { K::barHeight, 56, true },
        { K::barHeight, 56.5, true },
        { K::trayClockEnabled, "yes", false },
        { K::trayClockEnabled, 1, false },
        { K::trayClockEnabled, true, true },
        { K::startButtonLabel, 5, false },
        { K::startButtonLabel, QStringList { "Apps" }, false },
        { K::startButtonLabel, "Apps", true },
        { K::position, "center", false },
        { K::position, "Left", false },
        { K::position, 2, false },
        { K::position, "left", true },
        { K::pinnedBundleIDs, "vlc", false },
        { K::pinnedBundleIDs, QVariantList { "vlc", 4 }, false },
        { K::pinnedBundleIDs, dictionary, false },
        { K::pinnedBundleIDs, QByteArray("vlc"), false },
        { K::pinnedBundleIDs, QVariantList {}, true },
        { K::pinnedBundleIDs, QStringList { "vlc" }, true },
        { K::appFolders, QString::fromUtf8(oneFolder), false },
        { K::appFolders, QByteArray("{not json"), false },
        { K::appFolders, QByteArray(RecordRule::maxBytes + 1, ' '), false },
        { K::appFolders, dictionary, false },
        { K::appFolders, oneFolder, true },
        { K::pinnedShortcuts, oneFolder, false },
        { K::pinnedShortcuts, QByteArray("{}"), true },
        { K::showDesktopShortcut, "Ctrl+X, Ctrl+C", false },
        { K::showDesktopShortcut, "Alt+Meta+Nothing", false },
        { K::showDesktopShortcut, QString(100, u'x'), false },
        { K::showDesktopShortcut, true, false },
        { K::showDesktopShortcut, "", true },
        { K::showDesktopShortcut, "Ctrl+Alt+T", true },
    };
    for (const Case& c : cases) {
        // The trace names the key, the value and its metatype, so a failing row can be told apart
        // from the others.
        SCOPED_TRACE(testing::Message() << c.key << " = " << qPrintable(c.stored.toString()) << " ("
                                        << c.stored.metaType().name() << ")");
        FakeUserDefaults defaults;
        // Every row starts from the same seeded defaults, so a refused value can be compared with
        // a known property and stored map.
        defaults.values = { { K::barHeight, 60.0 }, { K::trayClockEnabled, false }, { K::startButtonLabel, "Menu" },
            { K::position, "right" }, { K::pinnedBundleIDs, QStringList { "xterm" } } };
        PreferencesStore p(defaults);
        // find is dereferenced without a check, so every key in the table must be a known setting.
        const PreferenceSetting& setting = *PreferenceSettings::find(QLatin1String(c.key));
        const QVariant before = p.property(setting.property);
        const QVariantMap storedBefore = defaults.values;
        QSignalSpy stored(&p, &PreferencesStore::stored);

        QString problem;
        // A taken value must emit stored exactly once and leave the problem empty. A refused one
        // must leave the property, the defaults and the signal untouched.
        EXPECT_EQ(p.assignStored(c.key, c.stored, &problem), c.taken);
        if (c.taken) {
            EXPECT_EQ(stored.count(), 1);
            EXPECT_TRUE(problem.isEmpty());
            continue;
        }
        EXPECT_EQ(p.property(setting.property), before);
        EXPECT_EQ(defaults.values, storedBefore);
        EXPECT_EQ(stored.count(), 0);
        // The message must begin with the key, the word takes, and the rule's own description of
        // what it expects.
        EXPECT_TRUE(problem.startsWith(QLatin1String(c.key) + " takes " + setting.expected())) << qPrintable(problem);
    }
}

QString longText(qsizetype length)
{
    return QString(length, u'x');
}

// count copies of one text of the given length, used for the list-cap cases.
QStringList manyTexts(qsizetype count, qsizetype length)
{
    return QStringList(count, longText(length));
}

// Every number stays within the range the settings window offers, every text and list within
// its cap, whether it was stored that way or assigned.
TEST(PreferencesStore, KeepsEveryValueWithinItsBounds)
{
    // NaN and the infinities test reals that no clamp to a range can order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* key;
        QVariant given;
        QVariant kept;
    };
    // Bar height clamps finite values to 40 through 72, but NaN and both infinities fall back to
    // the default 48 rather than to a bound; icon scale does the same within 0.6 through 1.2.
    // Texts are cut to their cap, 256 for the button label and 64 for the tint. A cut that would
    // split a surrogate pair drops the lone half too, so 255 characters plus an emoji keep 255.
    // Text lists keep 512 entries of 512 characters, menu shortcut paths 256 of 4096. A shortcut
    // is rewritten in Qt's portable form.
    const Case cases[] = {
        { K::barHeight, 1e308, 72.0 },
        { K::barHeight, 1e9, 72.0 },
        { K::barHeight, nan, 48.0 },
        { K::barHeight, inf, 48.0 },
        { K::barHeight, -inf, 48.0 },
        { K::barHeight, -1.0, 40.0 },
        { K::barHeight, 40.0, 40.0 },
        { K::barHeight, 72.0, 72.0 },
        { K::iconScale, 1e308, 1.2 },
        { K::iconScale, 0.0, 0.6 },
        { K::iconScale, nan, 1.0 },
        { K::iconPadding, 1e308, 0.2 },
        { K::iconPadding, -1.0, 0.0 },
        { K::panelOpacity, 0.0, 0.2 },
        { K::panelOpacity, 5.0, 1.0 },
        { K::panelBlurRadius, 1e9, 40.0 },
        { K::panelBlurRadius, -3.0, 0.0 },
        { K::startButtonLabel, longText(32 << 20), longText(256) },
        { K::startButtonLabel, longText(255) + QString(QChar(0xD83D)) + QChar(0xDE00), longText(255) },
        { K::panelTintHex, longText(100000), longText(64) },
        { K::pinnedBundleIDs, manyTexts(100000, 10), manyTexts(512, 10) },
        { K::pinnedBundleIDs, manyTexts(2, 100000), manyTexts(2, 512) },
        { K::menuShortcutPaths, manyTexts(1000, 5000), manyTexts(256, 4096) },
        { K::launchPinned3Shortcut, "shift+ctrl+f5", "Ctrl+Shift+F5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << qPrintable(c.given.toString().left(40)));
        const PreferenceSetting& setting = *PreferenceSettings::find(QLatin1String(c.key));
        {
            FakeUserDefaults defaults;
            defaults.values = { { c.key, c.given } };
            // First the value as if already stored, read through a fresh store's constructor.
            EXPECT_EQ(PreferencesStore(defaults).property(setting.property), c.kept) << "at load";
        }
        FakeUserDefaults defaults;
        PreferencesStore p(defaults);
        QVariant handed;
        // The property is read inside the stored handler, so this checks the value is already
        // clamped when the signal fires.
        QObject::connect(&p, &PreferencesStore::stored, [&] { handed = p.property(setting.property); });
        ASSERT_TRUE(p.assignStored(c.key, c.given));
        EXPECT_EQ(handed, c.kept) << "at assignment";
        // What was written must load back to the same kept value through the setting's own load.
        EXPECT_EQ(setting.load(defaults.values.value(c.key)), c.kept) << "as stored";
    }
}

// Folder and shortcut lists set through their typed setters are capped too: 512 records, and 512
// characters per id, name and list entry.
TEST(PreferencesStore, KeepsRecordListsWithinTheirCaps)
{
    FakeUserDefaults defaults;
    PreferencesStore p(defaults);
    // 600 folders with a 1000-character id become 512 folders whose ids are cut to 512 characters.
    p.setAppFolders(QList<AppFolder>(600, AppFolder { longText(1000), "Games", { "a" }, true }));
    ASSERT_EQ(p.appFolders().size(), 512);
    EXPECT_EQ(p.appFolders()[0], (AppFolder { longText(512), "Games", { "a" }, true }));
    // One folder's name is cut to 512 characters and its 600 bundle ids of 600 characters to 512
    // of 512.
    p.setAppFolders({ AppFolder { "F1", longText(1000), manyTexts(600, 600), false } });
    EXPECT_EQ(p.appFolders(), (QList<AppFolder> { { "F1", longText(512), manyTexts(512, 512), false } }));

    PinnedShortcutMap shortcuts;
    // Three-digit zero-padded names give 600 distinct keys, app000 to app599.
    for (int i = 0; i < 600; ++i)
        shortcuts.insert(QStringLiteral("app%1").arg(i, 3, 10, QChar(u'0')), { PinnedShortcut { "1", "Home", "/" } });
    // The first key gets 600 shortcuts, so the per-key list cap is tested along with the key
    // count.
    shortcuts.first() = QList<PinnedShortcut>(600, PinnedShortcut { "1", "Home", "/root" });
    p.setPinnedShortcuts(shortcuts);
    ASSERT_EQ(p.pinnedShortcuts().size(), 512);
    EXPECT_EQ(p.pinnedShortcuts().first().size(), 512);
    // A key, a shortcut id and a target beyond their caps become 512, 512 and 4096 characters; the
    // short name stays.
    p.setPinnedShortcuts({ { longText(600), { { longText(600), "Home", longText(5000) } } } });
    EXPECT_EQ(
        p.pinnedShortcuts(), (PinnedShortcutMap { { longText(512), { { longText(512), "Home", longText(4096) } } } }));
}

} // namespace
