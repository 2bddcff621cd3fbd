/*
 * Tests HotkeyRecorder against FakeHotkeys. The recorder shows the stored sequence for its own
 * hotkey name and follows later changes to that name only. It stores one key with its modifiers as
 * soon as the key is pressed, and keeps the old shortcut on a lone modifier, Escape or leaving the
 * editor. Its clear button empties the shortcut, and it shows a mark while another program holds
 * the shortcut. The fixture stores "Meta+Alt+D" before building the recorder, so every test starts
 * from that shortcut.
 */
#include "ui/views/preferences/HotkeyRecorder.h"
#include "core/features/hotkeys/HotkeyNames.h"
#include "fakes/FakeHotkeys.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class HotkeyRecorderTest : public ::testing::Test {
protected:
    HotkeyRecorderTest()
    {
        // Must come before the recorder is built, since the recorder reads the stored sequence
        // when constructed.
        hotkeys.sequences.insert(name, "Meta+Alt+D");
        recorder = std::make_unique<HotkeyRecorder>("Show Desktop", name, hotkeys);
        recorder->show();
    }

    QKeySequence shown() const { return recorder->editor()->keySequence(); }

    FakeHotkeys hotkeys;
    const QString name = HotkeyNames::showDesktop();
    // Declared after `hotkeys` and `name`, so both exist when the constructor body builds the
    // recorder, and the recorder is destroyed before them.
    std::unique_ptr<HotkeyRecorder> recorder;
};

TEST_F(HotkeyRecorderTest, ShowsTheStoredShortcutAndEveryChangeOfIt)
{
    EXPECT_EQ(shown(), QKeySequence(Qt::META | Qt::ALT | Qt::Key_D));
    hotkeys.setSequence(name, "Ctrl+Shift+D");
    EXPECT_EQ(shown(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    hotkeys.setSequence(HotkeyNames::toggleStartMenu(), "Ctrl+Space");
    // A change to another hotkey leaves this recorder's display unchanged.
    EXPECT_EQ(shown(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
}

TEST_F(HotkeyRecorderTest, RecordsOneKeyWithItsModifiers)
{
    QKeySequenceEdit* editor = recorder->editor();
    QTest::keyPress(editor, Qt::Key_Control, Qt::ControlModifier);
    // Pressing Control alone writes nothing to the store.
    EXPECT_EQ(hotkeys.sequences.value(name), "Meta+Alt+D") << "modifiers alone record nothing yet";
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(hotkeys.sequences.value(name), "Ctrl+Alt+K");
    EXPECT_EQ(shown(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));

    // A second key replaces the first recording instead of extending it: the result is "Shift+F5",
    // not a two-key sequence.
    QTest::keyClick(editor, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(hotkeys.sequences.value(name), "Shift+F5") << "each recording starts anew";
    // Waits longer than QKeySequenceEdit's own wait for further keys, so an appended chord would
    // have shown by now.
    QTest::qWait(1200);
    EXPECT_EQ(shown(), QKeySequence(Qt::SHIFT | Qt::Key_F5)) << "and takes no second key";
}

TEST_F(HotkeyRecorderTest, EscapeOrLeavingWithoutAKeyKeepsTheShortcut)
{
    QKeySequenceEdit* editor = recorder->editor();
    QTest::keyPress(editor, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(hotkeys.sequences.value(name), "Meta+Alt+D");
    EXPECT_EQ(shown(), QKeySequence(Qt::META | Qt::ALT | Qt::Key_D));

    QTest::keyPress(editor, Qt::Key_Alt, Qt::AltModifier);
    // Emitting the signal directly stands for focus leaving the editor after only a modifier was
    // pressed.
    emit editor->editingFinished();
    EXPECT_EQ(shown(), QKeySequence(Qt::META | Qt::ALT | Qt::Key_D));
}

TEST_F(HotkeyRecorderTest, ClearLeavesTheHotkeyWithoutAShortcut)
{
    EXPECT_TRUE(recorder->clearButton()->isEnabled());
    recorder->clearButton()->click();
    // Clearing stores an empty string under the name instead of removing the entry.
    EXPECT_EQ(hotkeys.sequences.value(name), "");
    EXPECT_TRUE(shown().isEmpty());
    // With nothing left to clear, the button turns itself off.
    EXPECT_FALSE(recorder->clearButton()->isEnabled());
}

TEST_F(HotkeyRecorderTest, MarksAShortcutAnotherProgramHolds)
{
    EXPECT_FALSE(recorder->heldMark()->isVisible());
    hotkeys.setHeld(name, true);
    EXPECT_TRUE(recorder->heldMark()->isVisible());
    EXPECT_FALSE(recorder->heldMark()->toolTip().isEmpty());
    hotkeys.setHeld(name, false);
    EXPECT_FALSE(recorder->heldMark()->isVisible());
}

} // namespace
