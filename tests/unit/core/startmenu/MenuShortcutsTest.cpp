/*
 * Checks MenuShortcuts' pure list updates: adding folds dropped URLs into a stored list of path
 * strings, and removing takes a path out.
 */
#include "core/features/startmenu/MenuShortcuts.h"

#include <gtest/gtest.h>

namespace {

// Builds a local-file URL, so the rows read as plain paths.
QUrl file(const char* path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

TEST(MenuShortcuts, AddingAppendsEachNewPathOnceInTheOrderDropped)
{
    const struct {
        const char* name;
        QStringList before;
        QList<QUrl> dropped;
        QStringList after;
    } cases[] = {
        { "three files at once, in their order", {}, { file("/c"), file("/a"), file("/b") }, { "/c", "/a", "/b" } },
        { "after what is there", { "/x" }, { file("/y") }, { "/x", "/y" } },
        { "the same application twice keeps one", { "/usr/share/applications/e.desktop" },
            { file("/usr/share/applications/e.desktop") }, { "/usr/share/applications/e.desktop" } },
        { "twice within one drop", {}, { file("/a"), file("/a"), file("/b") }, { "/a", "/b" } },
        { "exact text: a folder with and without its slash are two", { "/home/u/Music" },
            { QUrl("file:///home/u/Music/") }, { "/home/u/Music", "/home/u/Music/" } },
        { "not a local file: left out", { "/x" }, { QUrl("https://example.org/a"), QUrl("mailto:me@example.org") },
            { "/x" } },
        { "spaces and non-ASCII names survive", {}, { QUrl("file:///home/u/My%20Files/caf%C3%A9.txt") },
            { QString::fromUtf8("/home/u/My Files/café.txt") } },
        { "an empty drop changes nothing", { "/x" }, {}, { "/x" } },
        { "duplicates already stored stay as they are", { "/x", "/x" }, { file("/x") }, { "/x", "/x" } },
    };
    // New local paths are appended in drop order. A path equal in exact text to a stored or
    // earlier dropped one is skipped, and non-file URLs are left out. Percent escapes come back as
    // plain path text, and duplicates already stored are not touched.
    for (const auto& c : cases)
        EXPECT_EQ(MenuShortcuts::adding(c.before, c.dropped), c.after) << c.name;
}

TEST(MenuShortcuts, RemovingTakesOutEveryEntryOfThatPath)
{
    // Every copy of the path goes, and a path not in the list leaves it as it was.
    EXPECT_EQ(MenuShortcuts::removing({ "/a", "/b", "/a" }, "/a"), QStringList { "/b" });
    EXPECT_EQ(MenuShortcuts::removing({ "/a" }, "/missing"), QStringList { "/a" });
}

} // namespace
