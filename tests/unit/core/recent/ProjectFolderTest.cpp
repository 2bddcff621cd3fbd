/*
 * Tests ProjectFolder, which walks up from a document's folder looking for a marker file or folder
 * and takes the nearest marked folder as the project. root returns that folder or nullopt. resolve
 * and resolveFolder fall back to the starting folder. Each case builds its own tree under a fresh
 * temporary root, with root/home passed as the home folder.
 */
#include "core/features/recent/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A folder tree under a temporary root: "home/..." paths, files and folders made on demand.
class ProjectFolderTest : public ::testing::Test {
protected:
    // Joins with '/' under the temporary root, so "home/..." paths fall inside the home folder the
    // tests pass.
    QString path(const QString& relative) const { return root.path() + u'/' + relative; }
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void makeFile(const QString& relative) const
    {
        // Parent folders are made first; mkpath's result is unchecked, but the open below would
        // fail without them.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString home() const { return path("home"); }

    QTemporaryDir root;
};

TEST_F(ProjectFolderTest, TheNearestMarkedFolderIsTheProject)
{
    struct Case {
        const char* name;
        QStringList entries; // folders end with '/'
        const char* document;
        // nullopt when no marker should be found.
        std::optional<const char*> root;
        const char* resolved;
    };
    // The cases show several rules. Marker names match exactly ("Package.JSON" and "git" do not
    // count), and a name suffix such as ".xcodeproj" can mark a folder. The home folder itself is
    // examined but nothing above it. Outside the home folder the walk keeps going up.
    const QList<Case> cases {
        { "a .git folder two levels up", { "home/code/site/.git/" }, "home/code/site/src/app.js", "home/code/site",
            "home/code/site" },
        { "no marker: the document's own folder", { "home/code/site/README" }, "home/code/site/src/app.js", {},
            "home/code/site/src" },
        { "the nearest of two", { "home/code/.git/", "home/code/site/Cargo.toml" }, "home/code/site/src/main.rs",
            "home/code/site", "home/code/site" },
        { "a suffix marker", { "home/ios/App.xcodeproj/" }, "home/ios/App/View.swift", "home/ios", "home/ios" },
        { "names are exact", { "home/code/site/Package.JSON", "home/code/site/git" }, "home/code/site/a.txt", {},
            "home/code/site" },
        { "a marker in the home folder counts", { "home/package.json" }, "home/notes/todo.txt", "home", "home" },
        { "nothing above the home folder is consulted", { ".git/" }, "home/notes/todo.txt", {}, "home/notes" },
        { "outside the home folder the walk goes on", { "srv/.hg/" }, "srv/www/a/index.html", "srv", "srv" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir fresh;
        // Swapping in a fresh QTemporaryDir gives each case an empty tree; the previous tree is
        // deleted when fresh goes out of scope.
        root.swap(fresh);
        for (const QString& entry : c.entries)
            entry.endsWith(u'/') ? makeFolder(entry) : makeFile(entry);
        makeFile(c.document);
        const auto found = ProjectFolder::root(path(c.document), home());
        EXPECT_EQ(found, c.root ? std::optional(path(*c.root)) : std::nullopt);
        EXPECT_EQ(ProjectFolder::resolve(path(c.document), home()), path(c.resolved));
    }
}

TEST_F(ProjectFolderTest, TheWalkExaminesTwelveFoldersAtMost)
{
    // The document's folder and eleven above it are examined; a marker in the twelfth counts, one
    // in the thirteenth does not.
    QString twelve = QStringLiteral("p");
    // Builds p/d2/…/d12, twelve folders counting p. The file's folder d12 is examined first and p
    // twelfth.
    for (int level = 2; level <= 12; ++level)
        twelve += QStringLiteral("/d%1").arg(level);
    makeFile("p/.git");
    makeFile(twelve + "/file.txt");
    EXPECT_EQ(ProjectFolder::root(path(twelve + "/file.txt"), home()), path("p"));
    // One level deeper, p becomes the thirteenth folder and is not reached. p is outside home, so
    // only the depth limit stops this walk.
    makeFile(twelve + "/d13/file.txt");
    EXPECT_EQ(ProjectFolder::root(path(twelve + "/d13/file.txt"), home()), std::nullopt);
    EXPECT_EQ(ProjectFolder::resolve(path(twelve + "/d13/file.txt"), home()), path(twelve + "/d13"));
}

TEST_F(ProjectFolderTest, AFolderIsItsOwnStartAndUnreadableFoldersCountAsEmpty)
{
    makeFile("home/code/site/go.mod");
    makeFolder("home/code/site/cmd");
    EXPECT_EQ(ProjectFolder::resolveFolder(path("home/code/site/cmd"), home()), path("home/code/site"));
    EXPECT_EQ(ProjectFolder::resolveFolder(path("home/code/site"), home()), path("home/code/site"));
    makeFolder("home/plain");
    // With no marker anywhere, the folder is its own result.
    EXPECT_EQ(ProjectFolder::resolveFolder(path("home/plain"), home()), path("home/plain"));
    // A document in a folder that no longer exists still walks up from where it was.
    EXPECT_EQ(ProjectFolder::resolve(path("home/code/site/gone/deep/x.c"), home()), path("home/code/site"));
}

} // namespace
