/*
 * Tests how XdgApplicationSource finds desktop entries in a temporary tree of application folders,
 * both by a full scan and one file at a time. The fixture builds a fresh source for each call, and
 * scanned() turns a scan into one sorted string, so a whole result compares at once. Entries that
 * exist but that menus would hide come back marked unlisted. Files that are not application
 * entries, or that go past a size or count cap, are left out.
 */
#include "platform/xdg/XdgApplicationSource.h"
#include "support/HostileFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stop_token>

namespace {

// A minimal application entry. extraLines go after Exec, so extra keys stay in the [Desktop Entry]
// group.
QByteArray entry(const QByteArray& extraLines, const QByteArray& name = "App")
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=app %U\n" + extraLines;
}

// Two application folders, the user's first, as $XDG_DATA_HOME and $XDG_DATA_DIRS give them.
class XdgApplicationSourceTest : public ::testing::Test {
protected:
    QString user(const QString& relative) const { return m_root.filePath("user/applications/" + relative); }
    QString system(const QString& relative) const { return m_root.filePath("system/applications/" + relative); }

    // The first list gives the application folders, the user's ahead of the system's. "openbox" is
    // matched against OnlyShowIn and NotShowIn, and bin is where a TryExec name is looked for.
    XdgApplicationSource source() const
    {
        return XdgApplicationSource({ { m_root.filePath("user/applications"), m_root.filePath("system/applications") },
            { QStringLiteral("openbox") }, { m_root.filePath("bin") } });
    }

    // Every application the scan found, by id, "(unlisted)" after the ones menus hide.
    std::string scanned() const
    {
        QStringList found;
        for (const InstalledApp& app : source().scan({}))
            found.append(app.bundleID + (app.isListed ? "" : " (unlisted)"));
        // Sorting makes the result independent of the order in which the scan returns entries.
        found.sort();
        return found.join(", ").toStdString();
    }

    QTemporaryDir m_root;
};

// Every one of these once froze or flooded a scan; the entries beside them must still be found.
TEST_F(XdgApplicationSourceTest, ScansPastFifosHugeFilesAndFieldsPastTheirCaps)
{
    using HostileFiles::writeFile;
    ASSERT_TRUE(writeFile(user("fine.desktop"), entry("")));
    ASSERT_TRUE(HostileFiles::makeLinkToFifo(user("x.desktop"), m_root.filePath("elsewhere/fifo")));
    ASSERT_TRUE(HostileFiles::makeFifo(user("pipe.desktop")));
    // A file of 3800 * 1000 bytes is left out as a whole, though it starts with a valid entry.
    ASSERT_TRUE(HostileFiles::writeOversized(user("huge.desktop"), entry(""), 3800 * 1000));
    // A name of 1025 bytes drops its entry, while the 1024-byte name on the next line is kept,
    // which pins the cap's boundary.
    ASSERT_TRUE(writeFile(user("long-name.desktop"), entry("", QByteArray(1025, 'N'))));
    ASSERT_TRUE(writeFile(user("longest-name.desktop"), entry("", QByteArray(1024, 'N'))));
    // An Exec of 514 words, the program and 513 arguments, drops the entry.
    ASSERT_TRUE(writeFile(user("many-arguments.desktop"),
        "[Desktop Entry]\nType=Application\nName=App\nExec=app" + QByteArray(" a").repeated(513) + "\n"));
    // The Icon value is 4097 characters, the slash and 4096 letters. Like the 1025-byte class and
    // the 4097-byte categories below, it drops its entry.
    ASSERT_TRUE(writeFile(user("long-icon.desktop"), entry("Icon=/" + QByteArray(4096, 'i') + "\n")));
    ASSERT_TRUE(writeFile(user("long-class.desktop"), entry("StartupWMClass=" + QByteArray(1025, 'c') + "\n")));
    ASSERT_TRUE(writeFile(user("long-categories.desktop"), entry("Categories=" + QByteArray(4097, 'c') + "\n")));
    // A subfolder becomes part of the id, with the slash turned into a dash: sub/tool.desktop is
    // found as sub-tool.
    ASSERT_TRUE(writeFile(system("sub/tool.desktop"), entry("")));

    EXPECT_EQ(scanned(), "fine, longest-name, sub-tool");
}

// Windows of applications that menus hide must still find their entry, and a pinned one must
// still launch: such entries are found, marked as not listed.
TEST_F(XdgApplicationSourceTest, FindsEveryApplicationEntryAndTellsWhichMenusList)
{
    using HostileFiles::writeFile;
    ASSERT_TRUE(writeFile(m_root.filePath("bin/present"), "#!/bin/sh\n"));
    // Owner read and execute only, enough for the TryExec=present case to find it in bin.
    ASSERT_TRUE(QFile::setPermissions(m_root.filePath("bin/present"), QFile::ReadOwner | QFile::ExeOwner));
    // NoDisplay, Hidden, a show filter that excludes openbox and a TryExec missing from bin each
    // still yield an entry, only unlisted. A Link entry, an application without Exec and the id
    // app.pellux.Pellux yield none. DBusActivatable=true stands in for Exec.
    const struct {
        const char* id;
        QByteArray lines;
        std::optional<bool> listed; // nothing: not an application entry
    } cases[] = {
        { "plain", "", true },
        { "no-display", "NoDisplay=true\n", false },
        { "hidden", "Hidden=true\n", false },
        { "only-elsewhere", "OnlyShowIn=KDE;\n", false },
        { "only-here", "OnlyShowIn=KDE;openbox;\n", true },
        { "not-here", "NotShowIn=openbox;\n", false },
        { "try-exec-missing", "TryExec=absent\n", false },
        { "try-exec-found", "TryExec=present\n", true },
        { "link", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n", std::nullopt },
        { "no-exec", "[Desktop Entry]\nType=Application\nName=App\n", std::nullopt },
        { "dbus-only", "[Desktop Entry]\nType=Application\nName=App\nDBusActivatable=true\n", true },
        { "app.pellux.Pellux", "", std::nullopt },
    };
    QStringList expected;
    for (const auto& c : cases) {
        const QString path = user(QString::fromLatin1(c.id) + ".desktop");
        // Lines starting with a group header are whole files; the rest are extra lines for
        // entry().
        ASSERT_TRUE(writeFile(path, c.lines.startsWith('[') ? c.lines : entry(c.lines)));
        if (c.listed)
            expected.append(QString::fromLatin1(c.id) + (*c.listed ? "" : " (unlisted)"));
    }
    expected.sort();
    EXPECT_EQ(scanned(), expected.join(", ").toStdString());
}

TEST_F(XdgApplicationSourceTest, AStoppedScanEndsEarly)
{
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(HostileFiles::writeFile(user(QStringLiteral("app%1.desktop").arg(i)), entry("")));
    std::stop_source stop;
    // The stop is requested before the scan starts, so an empty result shows the token is checked.
    // The second scan over the same 50 files finds all of them, so the empty result did not come
    // from the files.
    stop.request_stop();
    EXPECT_TRUE(source().scan(stop.get_token()).isEmpty());
    EXPECT_EQ(source().scan({}).size(), 50);
}

// A desktop file dropped on the bar is known by its file id in an application folder, and by
// its content elsewhere.
TEST_F(XdgApplicationSourceTest, ReadsOneEntryWithItsFileIdWhereItHasOne)
{
    using HostileFiles::writeFile;
    ASSERT_TRUE(writeFile(user("editor.desktop"), entry("NoDisplay=true\n", "Editor")));
    ASSERT_TRUE(writeFile(system("suite/tool.desktop"), entry("", "Tool")));
    ASSERT_TRUE(writeFile(system("app.pellux.Pellux.desktop"), entry("", "Pellux")));
    ASSERT_TRUE(writeFile(m_root.filePath("Desktop/copy.desktop"), entry("", "Copy")));
    ASSERT_TRUE(writeFile(m_root.filePath("Desktop/link.desktop"), "[Desktop Entry]\nType=Link\nName=Site\n"));
    ASSERT_TRUE(writeFile(m_root.filePath("Desktop/notes.txt"), entry("")));
    ASSERT_TRUE(HostileFiles::makeFifo(m_root.filePath("Desktop/fifo.desktop")));
    const XdgApplicationSource xdg = source();

    // An entry inside an application folder gets its file id, even when it is reached through
    // "..". One outside the folders gets an empty id but is still read. NoDisplay only clears
    // isListed. A FIFO, a missing file, a .txt file, a Link and app.pellux.Pellux give no entry.
    const struct {
        const char* name;
        QString path;
        std::optional<QString> bundleID; // nothing: not an application entry
        bool listed;
    } cases[] = {
        { "in the user's folder", user("editor.desktop"), "editor", false },
        { "in a subfolder", system("suite/tool.desktop"), "suite-tool", true },
        { "through a spelling with dots", m_root.filePath("system/applications/../applications/suite/tool.desktop"),
            "suite-tool", true },
        { "outside the folders", m_root.filePath("Desktop/copy.desktop"), "", true },
        { "Pellux itself", system("app.pellux.Pellux.desktop"), std::nullopt, false },
        { "a link entry", m_root.filePath("Desktop/link.desktop"), std::nullopt, false },
        { "not a desktop file", m_root.filePath("Desktop/notes.txt"), std::nullopt, false },
        { "a FIFO", m_root.filePath("Desktop/fifo.desktop"), std::nullopt, false },
        { "missing", user("missing.desktop"), std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InstalledApp> app = xdg.readEntry(c.path);
        ASSERT_EQ(app.has_value(), c.bundleID.has_value());
        if (!app)
            continue;
        EXPECT_EQ(app->bundleID, *c.bundleID);
        EXPECT_EQ(app->isListed, c.listed);
        // Of entry()'s "app %U", only the program is kept in exec; the %U field code is not.
        EXPECT_EQ(app->exec, QStringList { "app" });
    }
}

} // namespace
