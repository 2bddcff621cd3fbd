/*
 * Tests AppFolders, whose functions take a list of AppFolder values and return a new list, plus
 * grouping of installed apps into folders. Expected results are compared as whole lists. A
 * randomised run checks that no sequence of moves leaves an app in two places.
 */
#include "core/features/startmenu/AppFolders.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The name is the upper-cased id, so the renaming tests can tell a kept name ("A") from a new one.
AppFolder folder(const QString& id, QStringList members, bool expanded = true)
{
    return { id, id.toUpper(), std::move(members), expanded };
}

// Only bundleID and name are filled in; grouping needs no more.
InstalledApp app(const QString& id)
{
    InstalledApp a;
    a.bundleID = id;
    a.name = id;
    return a;
}

QStringList idsOf(const QList<InstalledApp>& apps)
{
    QStringList ids;
    for (const InstalledApp& a : apps)
        ids.append(a.bundleID);
    return ids;
}

struct MoveCase {
    const char* name;
    QList<AppFolder> before;
    QString bundleID;
    std::optional<QString> target;
    QList<AppFolder> after;
};

TEST(AppFolders, MovingTakesTheApplicationOutOfEveryFolderAndAppendsItToTheTarget)
{
    // The cases show the moved id leaving every folder, repeats included, and being appended at
    // the target's end. A missing or unknown target leaves it in no folder, and with repeated
    // folder ids only the first gets it. The id is never checked against installed apps.
    const MoveCase cases[] = {
        { "into a folder, at its end", { folder("a", { "x" }), folder("b", {}) }, "y", "a",
            { folder("a", { "x", "y" }), folder("b", {}) } },
        { "from one folder to another", { folder("a", { "x", "y" }), folder("b", { "z" }) }, "x", "b",
            { folder("a", { "y" }), folder("b", { "z", "x" }) } },
        { "into its own folder again: to the end", { folder("a", { "x", "y", "z" }) }, "x", "a",
            { folder("a", { "y", "z", "x" }) } },
        { "to no folder", { folder("a", { "x", "y" }) }, "x", std::nullopt, { folder("a", { "y" }) } },
        { "a folder that is gone: to no folder", { folder("a", { "x" }) }, "x", "gone", { folder("a", {}) } },
        { "every occurrence goes", { folder("a", { "x", "y", "x" }), folder("b", { "x" }) }, "x", "b",
            { folder("a", { "y" }), folder("b", { "x" }) } },
        { "the first folder of a repeated id", { folder("a", {}), folder("a", {}) }, "x", "a",
            { folder("a", { "x" }), folder("a", {}) } },
        { "text that names no application is stored", { folder("a", {}) }, "not an app", "a",
            { folder("a", { "not an app" }) } },
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppFolders::moving(c.before, c.bundleID, c.target), c.after);
    }
}

TEST(AppFolders, NoSequenceOfMovesPutsAnApplicationInTwoPlaces)
{
    const QStringList ids { "a", "b", "c", "d" };
    const QStringList folderIDs { "f1", "f2", "f3" };
    QList<AppFolder> folders { folder("f1", {}), folder("f2", {}), folder("f3", {}) };
    // A fixed seed makes the 500 steps the same on every run.
    QRandomGenerator random(42);
    for (int step = 0; step < 500; ++step) {
        const QString id = ids[random.bounded(int(ids.size()))];
        // A value equal to folderIDs.size() stands for no folder, so each step picks one of four
        // targets.
        const int target = random.bounded(int(folderIDs.size()) + 1);
        folders = AppFolders::moving(
            folders, id, target < folderIDs.size() ? std::optional(folderIDs[target]) : std::nullopt);
        QStringList all;
        for (const AppFolder& f : folders)
            all += f.bundleIDs;
        // removeDuplicates returns how many it removed, so zero means each id appears at most once
        // across all folders.
        ASSERT_EQ(all.removeDuplicates(), 0) << "after step " << step;
    }
}

TEST(AppFolders, GroupingShowsInstalledMembersOnceAndTheRestInOrder)
{
    const QList<InstalledApp> apps { app("a"), app("b"), app("c"), app("d"), app("e") };
    const QList<AppFolder> folders {
        folder("f1", { "c", "uninstalled", "a" }),
        folder("f2", { "a", "b", "b" }), // stored by hand against the rule
        folder("f3", { "gone" }),
    };
    const AppFolders::Grouping grouping = AppFolders::grouping(apps, folders);
    ASSERT_EQ(grouping.members.size(), 3);
    // Members keep each folder's stored order and drop uninstalled ids. An app shows only in the
    // first folder listing it, so "a" stays in f1, and repeats show once.
    EXPECT_EQ(idsOf(grouping.members[0]), (QStringList { "c", "a" }));
    EXPECT_EQ(idsOf(grouping.members[1]), (QStringList { "b" }));
    EXPECT_TRUE(grouping.members[2].isEmpty());
    // Apps in no folder keep the installed list's order.
    EXPECT_EQ(idsOf(grouping.ungrouped), (QStringList { "d", "e" }));
    // groupedBundleIDs reads only the folders, so it includes uninstalled ids.
    EXPECT_EQ(AppFolders::groupedBundleIDs(folders), (QSet<QString> { "c", "uninstalled", "a", "b", "gone" }));

    const AppFolders::Grouping none = AppFolders::grouping(apps, {});
    EXPECT_TRUE(none.members.isEmpty());
    EXPECT_EQ(idsOf(none.ungrouped), idsOf(apps));
}

TEST(AppFolders, NewFoldersAreOpenEmptyAndNamedWithFreshIds)
{
    const AppFolder first = AppFolders::newFolder();
    const AppFolder second = AppFolders::newFolder();
    EXPECT_EQ(first.name, QStringLiteral("New Folder"));
    EXPECT_TRUE(first.isExpanded);
    EXPECT_TRUE(first.bundleIDs.isEmpty());
    EXPECT_NE(first.id, second.id);
    // The id must be an upper-case hexadecimal UUID in 8-4-4-4-12 form.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(first.id).hasMatch())
        << first.id.toStdString();
}

TEST(AppFolders, RenamingTrimsAndABlankNameKeepsTheOldOne)
{
    const QList<AppFolder> folders { folder("a", {}), folder("b", {}) };
    EXPECT_EQ(AppFolders::renaming(folders, "a", " \n Games \t\n")[0].name, QStringLiteral("Games"));
    // A name that is blank once trimmed keeps the old name "A".
    EXPECT_EQ(AppFolders::renaming(folders, "a", " \n\t ")[0].name, QStringLiteral("A"));
    EXPECT_EQ(AppFolders::renaming(folders, "a", "Games")[1].name, QStringLiteral("B"));
}

TEST(AppFolders, RemovingAndTogglingActOnTheFolderOfThatId)
{
    const QList<AppFolder> folders { folder("a", { "x" }), folder("b", { "y" }, false) };
    EXPECT_EQ(AppFolders::removing(folders, "a"), (QList<AppFolder> { folder("b", { "y" }, false) }));
    // An unknown id leaves the list unchanged.
    EXPECT_EQ(AppFolders::removing(folders, "none"), folders);
    const QList<AppFolder> toggled = AppFolders::togglingExpanded(folders, "b");
    EXPECT_TRUE(toggled[1].isExpanded);
    // Toggling "b" opens it and leaves "a" open.
    EXPECT_TRUE(toggled[0].isExpanded);
}

} // namespace
