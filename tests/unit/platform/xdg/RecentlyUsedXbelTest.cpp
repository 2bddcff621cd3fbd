/*
 * Tests two layers of recently used documents. RecentlyUsedXbel picks, from the bytes of an XBEL
 * record, the local file a given application used most recently. RecentlyUsedDocumentSource reads
 * that record from disk on each query and refuses oversized or non-regular files. For terminals
 * without an entry, it offers the folder of the terminal's child shell, found through a proc-like
 * tree. Records are built by a helper that writes entries in GLib's layout.
 */
#include "platform/xdg/RecentlyUsedXbel.h"
#include "platform/xdg/RecentlyUsedDocumentSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct Use {
    const char* href;
    const char* name;
    const char* exec;
    const char* modified;
};

// A record in the form GLib writes.
QByteArray xbel(const QList<Use>& uses)
{
    // Values are pasted in raw, so entities such as &apos; in a case's exec reach the parser
    // undecoded. %4 fills the bookmark's modified and visited and the application's modified, so
    // one time stands for all three.
    QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
)";
    for (const Use& use : uses) {
        text += QStringLiteral(R"(  <bookmark href="%1" added="2026-01-01T10:00:00Z" modified="%4" visited="%4">
    <info><metadata owner="http://freedesktop.org">
      <mime:mime-type type="text/plain"/>
      <bookmark:applications>
        <bookmark:application name="%2" exec="%3" modified="%4" count="1"/>
      </bookmark:applications>
    </metadata></info>
  </bookmark>
)")
                    .arg(QLatin1String(use.href), QLatin1String(use.name), QLatin1String(use.exec),
                        QLatin1String(use.modified))
                    .toUtf8();
    }
    return text + "</xbel>\n";
}

// As used here, the fields are a reverse-DNS id, a display name, the command line, a process id
// that the terminal test maps to proc/<pid>, and the terminal flag.
const DocumentOwner gedit { "org.gnome.gedit", "Text Editor", { "gedit", "%U" }, 42, false };

TEST(RecentlyUsedXbel, TheNewestFileOfTheApplicationWins)
{
    struct Case {
        const char* name;
        QList<Use> uses;
        DocumentOwner owner;
        std::optional<QString> file;
    };
    // The newest entry is chosen by the application's time, fractional seconds allowed, not by its
    // order in the file. Other applications' entries are ignored even when newer. An application
    // matches by the program name in exec when its name differs, with %20 decoded in the path, or
    // by the id's last dot-separated part ignoring case. Non-file addresses are skipped, an
    // unparsable time is never chosen, and env with its assignments is skipped on both sides.
    const QList<Case> cases {
        { "newest by its use, not by its place in the file",
            { { "file:///home/me/b.txt", "gedit", "&apos;gedit %u&apos;", "2026-03-02T09:00:00.123456Z" },
                { "file:///home/me/a.txt", "gedit", "&apos;gedit %u&apos;", "2026-03-01T09:00:00Z" } },
            gedit, "/home/me/b.txt" },
        { "another application's newer file is not taken",
            { { "file:///home/me/a.txt", "gedit", "&apos;gedit %u&apos;", "2026-03-01T09:00:00Z" },
                { "file:///home/me/z.txt", "mousepad", "&apos;mousepad %u&apos;", "2026-03-05T09:00:00Z" } },
            gedit, "/home/me/a.txt" },
        { "matched by the exec's program when the name differs",
            { { "file:///srv/x%20y.c", "Text Editor Pro", "&quot;/usr/bin/gedit&quot; %u", "2026-03-01T09:00:00Z" } },
            gedit, "/srv/x y.c" },
        { "matched by the last part of a reverse-DNS id",
            { { "file:///tmp/n.md", "GEDIT", "", "2026-03-01T09:00:00Z" } }, gedit, "/tmp/n.md" },
        { "addresses are no documents",
            { { "https://example.org/", "gedit", "gedit %u", "2026-03-09T09:00:00Z" },
                { "file:///tmp/n.md", "gedit", "gedit %u", "2026-03-01T09:00:00Z" } },
            gedit, "/tmp/n.md" },
        { "no entry of the application", { { "file:///tmp/n.md", "vim", "vim %f", "2026-03-01T09:00:00Z" } }, gedit,
            std::nullopt },
        { "an entry without a time is not the newest", { { "file:///tmp/n.md", "gedit", "gedit %u", "yesterday" } },
            gedit, std::nullopt },
        { "an application through env", { { "file:///tmp/e.txt", "e", "env FOO=1 gedit %u", "2026-03-01T09:00:00Z" } },
            DocumentOwner { "ed", "Ed", { "env", "LANG=C", "/usr/bin/gedit", "%U" }, 1, false }, "/tmp/e.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecentlyUsedXbel::newestFileOf(xbel(c.uses), c.owner), c.file);
    }
}

TEST(RecentlyUsedXbel, OlderTimestampsAreRead)
{
    // An entry without modified carries a numeric timestamp attribute, which is still read as the
    // time of use.
    const QByteArray old
        = R"(<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
<bookmark href="file:///tmp/old.txt"><info><metadata><bookmark:applications>
<bookmark:application name="gedit" exec="gedit %u" timestamp="1700000000" count="1"/>
</bookmark:applications></metadata></info></bookmark></xbel>)";
    EXPECT_EQ(RecentlyUsedXbel::newestFileOf(old, gedit), "/tmp/old.txt");
}

TEST(RecentlyUsedXbel, MalformedRecordsGiveNothing)
{
    const QByteArray good = xbel({ { "file:///tmp/n.md", "gedit", "gedit %u", "2026-03-01T09:00:00Z" } });
    // Each damaged form gives nothing, even the stray second root, where the good entry is intact,
    // so any parse error drops the whole record. The last case nests entity definitions ten times
    // over and must be refused rather than expanded.
    const QList<QByteArray> malformed {
        QByteArray(),
        "not xml at all",
        good.left(good.size() / 2), // cut off while being written
        QByteArray(good).replace("</xbel>", "</xbel><xbel>"),
        QByteArray(good).replace("<bookmark ", "<bookmark href=\"file:///a\" "), // a repeated attribute
        QByteArray("\0\0\0\xff\xfe", 5),
        "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><xbel>&b;</xbel>",
    };
    for (const QByteArray& text : malformed) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(RecentlyUsedXbel::newestFileOf(text, gedit), std::nullopt);
    }
}

class RecentlyUsedDocumentSourceTest : public ::testing::Test {
protected:
    // All paths live in the fixture's temporary folder; source() points the record, the home
    // folder and the proc tree there.
    QString path(const QString& relative) const { return dir.path() + u'/' + relative; }
    void write(const QString& relative, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    RecentlyUsedDocumentSource source() const
    {
        return RecentlyUsedDocumentSource(path("recently-used.xbel"), path("home"), path("proc"));
    }
    QTemporaryDir dir;
};

TEST_F(RecentlyUsedDocumentSourceTest, ReadsTheRecordAndRefusesHugeOnes)
{
    write("recently-used.xbel", xbel({ { "file:///tmp/n.md", "gedit", "gedit %u", "2026-03-01T09:00:00Z" } }));
    // A FocusedDocument pairs a path with a flag: false for a file taken from the record, true for
    // a terminal's folder.
    EXPECT_EQ(source().focusedDocument(gedit), (FocusedDocument { "/tmp/n.md", false }));

    // 50 MB of well-formed entries is refused by size, before it is read.
    QFile huge(path("recently-used.xbel"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
    huge.write(R"(<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">)");
    const QByteArray bookmark
        = R"(<bookmark href="file:///tmp/n.md"><info><metadata><bookmark:applications>)"
          R"(<bookmark:application name="gedit" exec="gedit %u" modified="2026-03-01T09:00:00Z"/>)"
          "</bookmark:applications></metadata></info></bookmark>\n";
    // Entries are appended until the file passes 50 MB, so the record stays well formed and only
    // its size can make it fail.
    while (huge.size() < 50 * 1024 * 1024)
        huge.write(bookmark);
    huge.write("</xbel>\n");
    huge.close();
    EXPECT_EQ(source().focusedDocument(gedit), std::nullopt);

    // A FIFO in its place is never waited on.
    QFile::remove(path("recently-used.xbel"));
    // mkfifo with mode 0600 puts a named pipe where the record was; a plain blocking read of it
    // would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("recently-used.xbel")).constData(), 0600), 0);
    EXPECT_EQ(source().focusedDocument(gedit), std::nullopt);
}

TEST_F(RecentlyUsedDocumentSourceTest, OneSourceFollowsTheRecordAsItIsRewrittenOrRemoved)
{
    // One source object is kept across rewrites, so each query must reread the file. Two identical
    // queries show that a repeat gives the same answer.
    const RecentlyUsedDocumentSource reader = source();
    write("recently-used.xbel", xbel({ { "file:///tmp/n.md", "gedit", "gedit %u", "2026-03-01T09:00:00Z" } }));
    EXPECT_EQ(reader.focusedDocument(gedit), (FocusedDocument { "/tmp/n.md", false }));
    EXPECT_EQ(reader.focusedDocument(gedit), (FocusedDocument { "/tmp/n.md", false }));

    write("recently-used.xbel",
        xbel({ { "file:///tmp/n.md", "gedit", "gedit %u", "2026-03-01T09:00:00Z" },
            { "file:///tmp/later.md", "gedit", "gedit %u", "2026-03-02T09:00:00Z" } }));
    EXPECT_EQ(reader.focusedDocument(gedit), (FocusedDocument { "/tmp/later.md", false }));

    QFile::remove(path("recently-used.xbel"));
    // After removal the answer is empty, twice, and a record written later is picked up by the
    // same object.
    EXPECT_EQ(reader.focusedDocument(gedit), std::nullopt);
    EXPECT_EQ(reader.focusedDocument(gedit), std::nullopt);

    write("recently-used.xbel", xbel({ { "file:///tmp/back.md", "gedit", "gedit %u", "2026-03-03T09:00:00Z" } }));
    EXPECT_EQ(reader.focusedDocument(gedit), (FocusedDocument { "/tmp/back.md", false }));
}

TEST_F(RecentlyUsedDocumentSourceTest, ATerminalWithoutARecordOffersItsShellsFolder)
{
    // The fake proc tree gives pid 42 a task folder and points its cwd at the home folder, which
    // gives no result on its own.
    QDir().mkpath(path("home/code/site"));
    QDir().mkpath(path("proc/42/task/42"));
    QDir().mkpath(path("proc/77"));
    const DocumentOwner xterm { "xterm", "XTerm", { "xterm" }, 42, true };
    ASSERT_TRUE(QFile::link(path("home"), path("proc/42/cwd")));
    EXPECT_EQ(source().focusedDocument(xterm), std::nullopt) << "the home folder says nothing";

    ASSERT_TRUE(QFile::link(path("home/code/site"), path("proc/77/cwd")));
    // Task 42's children file lists 77 with a trailing space. Following it to proc/77/cwd yields
    // the shell's folder, reported with the folder flag set.
    write("proc/42/task/42/children", "77 ");
    EXPECT_EQ(source().focusedDocument(xterm), (FocusedDocument { path("home/code/site"), true }));

    DocumentOwner editor = xterm;
    editor.isTerminal = false;
    // The same owner with isTerminal false gets no folder, though the proc tree is unchanged.
    EXPECT_EQ(source().focusedDocument(editor), std::nullopt) << "only terminals";
}

} // namespace
