/*
 * Tests StoredHotkeys, which keeps one key sequence for each hotkey name in the preferences store
 * and reports each change through HotkeyStoring::changed with the name. The names come from
 * HotkeyNames::all, in order: toggling the start menu, showing the desktop, then launching pinned
 * items 1 to 9, each with a default shortcut.
 */
#include "core/features/hotkeys/StoredHotkeys.h"
#include "core/features/hotkeys/HotkeyNames.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeHotkeyGrabbing.h"
#include "fakes/FakeUserDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// With nothing stored, every one of the eleven names reads its default sequence.
TEST(StoredHotkeys, ElevenNamesWithTheDefaultShortcuts)
{
    FakeUserDefaults defaults;
    PreferencesStore preferences(defaults);
    FakeHotkeyGrabbing grabs;
    StoredHotkeys hotkeys(preferences, grabs);
    QStringList sequences;
    for (const QString& name : HotkeyNames::all())
        sequences.append(hotkeys.sequence(name));
    EXPECT_EQ(HotkeyNames::all().first(), "pellux.toggleStartMenu");
    EXPECT_EQ(HotkeyNames::all().last(), "pellux.launchPinned9");
    EXPECT_EQ(sequences,
        (QStringList { "Meta+Alt+Space", "Meta+Alt+D", "Meta+Alt+1", "Meta+Alt+2", "Meta+Alt+3", "Meta+Alt+4",
            "Meta+Alt+5", "Meta+Alt+6", "Meta+Alt+7", "Meta+Alt+8", "Meta+Alt+9" }));
    // A fresh fake grabber reports no shortcut as held by another program.
    EXPECT_FALSE(hotkeys.isHeldElsewhere(HotkeyNames::showDesktop()));
}

TEST(StoredHotkeys, KeepsEachShortcutUnderItsNameAndTellsOfChanges)
{
    FakeUserDefaults defaults;
    PreferencesStore preferences(defaults);
    FakeHotkeyGrabbing grabs;
    StoredHotkeys hotkeys(preferences, grabs);
    QSignalSpy changed(&hotkeys, &HotkeyStoring::changed);

    // "ctrl+alt+4" is stored as "Ctrl+Alt+4", so sequences are normalised before storing. An empty
    // sequence is kept as empty text, not removed.
    hotkeys.setSequence(HotkeyNames::launchPinned(4), "ctrl+alt+4");
    hotkeys.setSequence(HotkeyNames::showDesktop(), "");
    // Writing a hotkey through the preferences store directly also raises changed for that name.
    EXPECT_TRUE(preferences.assignStored(HotkeyNames::toggleStartMenu(), QStringLiteral("Meta+Return")));
    preferences.setBarHeight(60);
    // Names outside the hotkey list are refused: bar height stays 60 and reads back as "", and
    // launchPinned10, past the ninth, stores nothing and raises no signal.
    hotkeys.setSequence(QStringLiteral("pellux.barHeight"), "Ctrl+B");
    hotkeys.setSequence(QStringLiteral("pellux.launchPinned10"), "Ctrl+0");

    EXPECT_EQ(defaults.values.value("pellux.launchPinned4"), QVariant("Ctrl+Alt+4"));
    EXPECT_EQ(defaults.values.value("pellux.showDesktop"), QVariant(""));
    EXPECT_EQ(hotkeys.sequence(HotkeyNames::toggleStartMenu()), "Meta+Return");
    EXPECT_EQ(preferences.barHeight(), 60.0);
    EXPECT_FALSE(defaults.values.contains("pellux.launchPinned10"));
    EXPECT_EQ(hotkeys.sequence(QStringLiteral("pellux.barHeight")), "");
    QStringList names;
    for (const QList<QVariant>& signal : changed)
        names.append(signal.at(0).toString());
    // Only the three accepted names are announced, in the order they changed.
    EXPECT_EQ(names, (QStringList { "pellux.launchPinned4", "pellux.showDesktop", "pellux.toggleStartMenu" }));
}

} // namespace
