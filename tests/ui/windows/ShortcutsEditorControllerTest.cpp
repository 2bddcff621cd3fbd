/*
 * Tests the pinned-shortcut editor, which works on one application at a time. The controller keeps
 * entries per bundle id in PreferencesStore, and the editor's fields, Add, Done, remove and choose
 * change them. present asks the controller to show the editor for a bundle and returns the current
 * editor view. stored reads back what the store holds for that bundle. The file chooser is a
 * lambda that returns the fixture's chosen value, so tests script picks and cancellations by
 * setting it before calling choose.
 */
#include "ui/windows/ShortcutsEditorController.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeUserDefaults.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Returns the index-th line edit with that placeholder in findChildren order, or nullptr if there
// are fewer. Shortcut rows and the entry row share placeholders, so the index picks the row.
QLineEdit* fieldWith(QWidget* view, const QString& placeholder, int index = 0)
{
    QList<QLineEdit*> matching;
    for (QLineEdit* edit : view->findChildren<QLineEdit*>())
        if (edit->placeholderText() == placeholder)
            matching.append(edit);
    return index < matching.size() ? matching.at(index) : nullptr;
}

// Returns the first push button whose text matches exactly, or nullptr.
QPushButton* button(QWidget* view, const QString& text)
{
    for (QPushButton* candidate : view->findChildren<QPushButton*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

class ShortcutsEditorTest : public ::testing::Test {
protected:
    ShortcutsEditorView* present(const QString& bundleID, const QString& name)
    {
        controller.present(bundleID, name);
        return controller.editor();
    }
    QList<PinnedShortcut> stored(const QString& bundleID) const
    {
        return preferences.pinnedShortcuts().value(bundleID);
    }

    FakeUserDefaults defaults;
    PreferencesStore preferences { defaults };
    FakePanelWindowing windowing;
    std::optional<QString> chosen;
    // The chooser ignores the parent widget it is given.
    ShortcutsEditorController controller { preferences, &windowing, [this](QWidget*) { return chosen; } };
};

TEST_F(ShortcutsEditorTest, AddIsEnabledOnlyWithBothFieldsAndDoneAddsTheFilledEntry)
{
    ShortcutsEditorView* editor = present("editor", "Editor");
    QWidget* window = controller.window();
    EXPECT_EQ(window->windowTitle(), "Pellux Shortcuts");
    EXPECT_EQ(window->size(), QSize(540, 360));
    EXPECT_TRUE(window->isVisible());
    QPushButton* add = button(editor, "Add");
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->isEnabled());
    QLineEdit* name = fieldWith(editor, "Name");
    QLineEdit* target = fieldWith(editor, "Path or URL");
    // A name of two spaces leaves Add disabled even with a target, so the name is judged after
    // trimming. Typing "Notes " after it gives "  Notes ", which trims to Notes.
    QTest::keyClicks(name, "  ");
    QTest::keyClicks(target, "~/notes.txt");
    EXPECT_FALSE(add->isEnabled()) << "a blank name";
    QTest::keyClicks(name, "Notes ");
    EXPECT_TRUE(add->isEnabled());

    // Done stores the filled entry row without Add being pressed, gives it a valid UUID id and a
    // trimmed name, and hides the window.
    QTest::mouseClick(button(editor, "Done"), Qt::LeftButton);
    ASSERT_EQ(stored("editor").size(), 1);
    EXPECT_EQ(stored("editor").first().name, "Notes") << "trimmed";
    EXPECT_EQ(stored("editor").first().target, "~/notes.txt");
    EXPECT_FALSE(QUuid(stored("editor").first().id).isNull());
    EXPECT_FALSE(window->isVisible()) << "Done closes (hides) the window";
}

TEST_F(ShortcutsEditorTest, RemovingTheLastShortcutRemovesTheApplicationsEntry)
{
    preferences.setPinnedShortcuts(
        { { "editor", { { "1", "Notes", "/tmp/notes.txt" }, { "2", "Site", "https://a.b" } } },
            { "browser", { { "3", "Home", "/" } } } });
    ShortcutsEditorView* editor = present("editor", "Editor");
    EXPECT_EQ(fieldWith(editor, "Name", 0)->text(), "Notes");
    // Index 1 of the target field is the second stored row.
    EXPECT_EQ(fieldWith(editor, "Path or URL", 1)->text(), "https://a.b");

    // remove stores the change at once, by id.
    editor->remove("1");
    EXPECT_EQ(stored("editor"), (QList<PinnedShortcut> { { "2", "Site", "https://a.b" } }));
    QAbstractButton* trash = nullptr;
    for (QAbstractButton* candidate : editor->findChildren<QAbstractButton*>())
        if (candidate->toolTip() == "Remove")
            trash = candidate;
    ASSERT_TRUE(trash);
    QTest::mouseClick(trash, Qt::LeftButton);
    // QTRY_VERIFY retries until the store empties or its timeout passes.
    QTRY_VERIFY(stored("editor").isEmpty());
    // Removing the last shortcut drops the application's key rather than leaving an empty list.
    EXPECT_FALSE(preferences.pinnedShortcuts().contains("editor"));
    EXPECT_TRUE(preferences.pinnedShortcuts().contains("browser")) << "other applications keep theirs";
}

TEST_F(ShortcutsEditorTest, BlankedRowsAreDroppedFromTheStoreWhenDone)
{
    preferences.setPinnedShortcuts(
        { { "editor", { { "1", "Notes", "/tmp/notes.txt" }, { "2", "Site", "https://a.b" } } } });
    ShortcutsEditorView* editor = present("editor", "Editor");
    QLineEdit* firstName = fieldWith(editor, "Name", 0);
    // The first row's name is cleared and "/x" is appended to the second row's target.
    firstName->selectAll();
    QTest::keyClick(firstName, Qt::Key_Delete);
    QLineEdit* secondTarget = fieldWith(editor, "Path or URL", 1);
    QTest::keyClicks(secondTarget, "/x");
    EXPECT_EQ(stored("editor").size(), 2) << "typing alone stores nothing";

    // done drops the row whose name is now blank from the store and saves the edited target, while
    // the editor still shows both rows.
    editor->done();
    EXPECT_EQ(stored("editor"), (QList<PinnedShortcut> { { "2", "Site", "https://a.b/x" } }));
    EXPECT_EQ(editor->shortcuts().size(), 2) << "the blank row stays in the editor";
}

TEST_F(ShortcutsEditorTest, ChooseFillsTheEntryWithoutAddingAndKeepsATypedName)
{
    ShortcutsEditorView* editor = present("editor", "Editor");
    chosen = std::nullopt;
    // A cancelled choice leaves the fields as they were.
    editor->choose();
    EXPECT_TRUE(fieldWith(editor, "Path or URL")->text().isEmpty()) << "cancelled";

    chosen = QStringLiteral("/home/me/Notes.txt");
    // A pick fills the target and, while the name is empty, uses the file name as the name.
    // Nothing is stored yet.
    editor->choose();
    EXPECT_EQ(fieldWith(editor, "Path or URL")->text(), "/home/me/Notes.txt");
    EXPECT_EQ(fieldWith(editor, "Name")->text(), "Notes.txt");
    EXPECT_TRUE(stored("editor").isEmpty()) << "nothing added yet";

    fieldWith(editor, "Name")->setText("My notes");
    chosen = QStringLiteral("/srv/other.md");
    // A typed name survives a later pick.
    editor->choose();
    EXPECT_EQ(fieldWith(editor, "Name")->text(), "My notes");
}

TEST_F(ShortcutsEditorTest, ASecondApplicationReplacesTheContentInTheSameWindow)
{
    preferences.setPinnedShortcuts({ { "browser", { { "3", "Home", "/" } } } });
    ShortcutsEditorView* first = present("editor", "Editor");
    // The second editor shows only what is stored, so this typed text is not carried over.
    QTest::keyClicks(fieldWith(first, "Name"), "unsaved");
    QWidget* window = controller.window();
    // The window is moved by (30, 20) so the test can tell whether reuse moves it.
    window->move(window->pos() + QPoint(30, 20));
    const QPoint place = window->pos();

    ShortcutsEditorView* second = present("browser", "Browser");
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(window->pos(), place) << "a reused window keeps its place";
    EXPECT_EQ(window->findChildren<ShortcutsEditorView*>().size(), 1);
    EXPECT_EQ(fieldWith(second, "Name", 0)->text(), "Home");
    EXPECT_TRUE(fieldWith(second, "Name", 1)->text().isEmpty()) << "the entry row starts empty";

    // Closing only hides the window, and the next present shows the same one again.
    window->close();
    EXPECT_FALSE(window->isVisible());
    present("editor", "Editor");
    EXPECT_EQ(controller.window(), window) << "closing only hides it";
    EXPECT_TRUE(window->isVisible());
}

} // namespace
