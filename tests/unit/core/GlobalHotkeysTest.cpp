/*
 * Runs GlobalHotkeysService over the real StoredHotkeys and HotkeyRegistry, with a fake
 * key-grabbing backend in place of the desktop. A chord travels from the preferences through
 * StoredHotkeys and HotkeyRegistry into the fake's grabs map, and a key press travels back from
 * the fake to the service's callbacks. The tests check that switching on grabs every named
 * shortcut and switching off releases them all. They also check that presses act only while the
 * service is on, and that refused or unusable chords leave the other grabs in place.
 */
#include "core/features/hotkeys/GlobalHotkeysService.h"
#include "core/features/hotkeys/HotkeyNames.h"
#include "core/features/hotkeys/HotkeyRegistry.h"
#include "core/features/hotkeys/StoredHotkeys.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeHotkeyGrabbing.h"
#include "fakes/FakeUserDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace Names = HotkeyNames;

// The hotkeys as the application builds them, over a fake desktop's key grabs.
class GlobalHotkeysTest : public ::testing::Test {
protected:
    GlobalHotkeysTest()
    {
        // Each callback appends a label to fired, so tests compare the exact sequence of actions
        // that ran.
        service->onToggleStartMenu = [this] { fired.append("menu"); };
        service->onShowDesktop = [this] { fired.append("desktop"); };
        service->onLaunchPinned = [this](int index) { fired.append(QStringLiteral("pinned %1").arg(index)); };
    }

    // Lists the portable text of each grabbed chord in the order of Names::all(), skipping names
    // without a grab. While all are grabbed, index 1 is the show-desktop shortcut.
    QStringList grabbedTexts() const
    {
        QStringList texts;
        for (const QString& name : Names::all())
            if (grabs.isGrabbed(name))
                texts.append(KeyChords::toPortableText(grabs.grabs.value(name)));
        return texts;
    }

    // Declaration order is construction order: each member takes the ones above it. service sits
    // in a unique_ptr so a test can destroy it early.
    FakeUserDefaults defaults;
    PreferencesStore preferences { defaults };
    FakeHotkeyGrabbing grabs;
    StoredHotkeys shortcuts { preferences, grabs };
    HotkeyRegistry registry { shortcuts, grabs };
    std::unique_ptr<GlobalHotkeysService> service = std::make_unique<GlobalHotkeysService>(registry);
    QStringList fired;
};

TEST_F(GlobalHotkeysTest, SwitchingOnGrabsAllElevenAndOffReleasesThem)
{
    EXPECT_TRUE(grabs.grabs.isEmpty());
    service->setEnabled(true);
    EXPECT_EQ(grabbedTexts(),
        (QStringList { "Meta+Alt+Space", "Meta+Alt+D", "Meta+Alt+1", "Meta+Alt+2", "Meta+Alt+3", "Meta+Alt+4",
            "Meta+Alt+5", "Meta+Alt+6", "Meta+Alt+7", "Meta+Alt+8", "Meta+Alt+9" }));
    // A second switch-on leaves the count at 11, so enabling an enabled service grabs nothing
    // again.
    service->setEnabled(true);
    EXPECT_EQ(grabs.grabCount, 11);
    service->setEnabled(false);
    EXPECT_TRUE(grabs.grabs.isEmpty());
    for (const QString& name : Names::all())
        EXPECT_FALSE(registry.isEnabled(name));
    // Back on, with the shortcut the user recorded while they were off.
    shortcuts.setSequence(Names::showDesktop(), "Ctrl+Alt+D");
    EXPECT_TRUE(grabs.grabs.isEmpty());
    service->setEnabled(true);
    EXPECT_EQ(grabbedTexts().at(1), "Ctrl+Alt+D");
}

TEST_F(GlobalHotkeysTest, EachShortcutRunsItsActionOnlyWhileSwitchedOn)
{
    grabs.press(Names::toggleStartMenu());
    EXPECT_TRUE(fired.isEmpty());
    service->setEnabled(true);
    // launchPinned takes a one-based number and the callback receives a zero-based index, so 1
    // gives 0 and 9 gives 8. The unknown name fires nothing.
    for (const QString& name : { Names::toggleStartMenu(), Names::showDesktop(), Names::launchPinned(1),
             Names::launchPinned(9), QStringLiteral("pellux.other") })
        grabs.press(name);
    EXPECT_EQ(fired, (QStringList { "menu", "desktop", "pinned 0", "pinned 8" }));
    // A key the backend still reports after the switch went off does nothing.
    service->setEnabled(false);
    emit grabs.keyReleased(Names::showDesktop());
    EXPECT_EQ(fired.size(), 4);
}

TEST_F(GlobalHotkeysTest, ANewlyRecordedShortcutIsGrabbedInPlaceOfTheOld)
{
    service->setEnabled(true);
    shortcuts.setSequence(Names::launchPinned(2), "Meta+F2");
    EXPECT_EQ(KeyChords::toPortableText(grabs.grabs.value(Names::launchPinned(2))), "Meta+F2");
    // No shortcut, or one no key can make, holds no grab, and the others stay.
    shortcuts.setSequence(Names::launchPinned(2), "");
    preferences.assignStored(Names::launchPinned(3), QStringLiteral("Num+3"));
    EXPECT_FALSE(grabs.isGrabbed(Names::launchPinned(2)));
    EXPECT_FALSE(grabs.isGrabbed(Names::launchPinned(3)));
    EXPECT_EQ(grabbedTexts().size(), 9);
}

TEST_F(GlobalHotkeysTest, AShortcutHeldByAnotherProgramIsToldToTheSettingsAndIsNotFatal)
{
    // heldByOthers makes the fake refuse this chord. The service must mark the name, emit changed
    // with it, and still grab the other ten.
    grabs.heldByOthers = { *KeyChords::fromPortableText("Meta+Alt+D") };
    QSignalSpy changed(&shortcuts, &HotkeyStoring::changed);
    service->setEnabled(true);
    EXPECT_TRUE(shortcuts.isHeldElsewhere(Names::showDesktop()));
    EXPECT_FALSE(shortcuts.isHeldElsewhere(Names::toggleStartMenu()));
    EXPECT_TRUE(changed.contains(QVariantList { Names::showDesktop() }));
    EXPECT_EQ(grabbedTexts().size(), 10);
    // Another shortcut for it is free, and the mark goes.
    shortcuts.setSequence(Names::showDesktop(), "Meta+Shift+D");
    EXPECT_FALSE(shortcuts.isHeldElsewhere(Names::showDesktop()));
    EXPECT_TRUE(grabs.isGrabbed(Names::showDesktop()));
}

TEST_F(GlobalHotkeysTest, HandlersHoldTheServiceWeakly)
{
    // After the service is destroyed the backend still delivers the press. No callback may run,
    // and the test checks this by fired staying empty.
    service->setEnabled(true);
    service.reset();
    grabs.press(Names::toggleStartMenu());
    EXPECT_TRUE(fired.isEmpty());
}

} // namespace
