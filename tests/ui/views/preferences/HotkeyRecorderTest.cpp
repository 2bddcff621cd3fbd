#include "ui/views/preferences/HotkeyRecorder.h"
#include "core/features/hotkeys/HotkeyNames.h"
#include "fakes/FakeHotkeys.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HotkeyRecorderTest : public ::testing::Test {
protected:
    HotkeyRecorderTest()
    {
        hotkeys.sequences.insert(name, "Alt+Meta+D");
        recorder.show();
    }

    FakeHotkeys hotkeys;
    const QString name = HotkeyNames::showDesktop();
    HotkeyRecorder recorder { "Show Desktop", name, hotkeys };
};

TEST_F(HotkeyRecorderTest, ShowsTheStoredShortcutAndEveryChangeOfIt)
{
    EXPECT_EQ(recorder.editor()->keySequence(), QKeySequence("Alt+Meta+D"));
    hotkeys.setSequence(name, "Ctrl+Shift+D");
    EXPECT_EQ(recorder.editor()->keySequence(), QKeySequence("Ctrl+Shift+D"));
    hotkeys.setSequence(HotkeyNames::toggleStartMenu(), "Ctrl+Space");
    EXPECT_EQ(recorder.editor()->keySequence(), QKeySequence("Ctrl+Shift+D"));
}

TEST_F(HotkeyRecorderTest, RecordsOneKeyWithItsModifiersAndClears)
{
    recorder.editor()->setFocus();
    QTest::keyClick(recorder.editor(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(hotkeys.sequences.value(name), "Ctrl+Alt+K");
    EXPECT_FALSE(recorder.editor()->hasFocus()) << "one key ends the recording";

    recorder.editor()->clear();
    EXPECT_EQ(hotkeys.sequences.value(name), "");
}

TEST_F(HotkeyRecorderTest, MarksAShortcutAnotherProgramHolds)
{
    EXPECT_FALSE(recorder.heldMark()->isVisible());
    hotkeys.setHeld(name, true);
    EXPECT_TRUE(recorder.heldMark()->isVisible());
    EXPECT_FALSE(recorder.heldMark()->toolTip().isEmpty());
    hotkeys.setHeld(name, false);
    EXPECT_FALSE(recorder.heldMark()->isVisible());
}

} // namespace
