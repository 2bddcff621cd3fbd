/*
 * Exercises the INI reader on a byte buffer and on files. It checks how malformed or repeated
 * content is treated, and that files which are missing, not regular or too large give no result at
 * all.
 */
#include "platform/xdg/IniFile.h"

#include "support/HostileFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsGroupsAndKeysLeniently)
{
    // Lines before any group, comment lines, lines without = and an empty key are dropped, and CR
    // line ends and spaces around keys and values are trimmed. Of repeated keys the first wins. A
    // group header seen again does not reopen its group, so late is absent. Lists split on commas,
    // trim and drop empty items, so " a , ,b," gives a and b.
    const IniFile ini = IniFile::fromBytes("orphan=before any group\n"
                                           "# comment\n"
                                           "; another comment\n"
                                           "[Settings]\r\n"
                                           "  spaced key  =  spaced value  \r\n"
                                           "not a key value line\n"
                                           "=no key\n"
                                           "repeated=first\n"
                                           "repeated=second\n"
                                           "list= a , ,b,\n"
                                           "number=42\n"
                                           "word=forty\n"
                                           "[Settings]\n"
                                           "late=from a repeated group\n");
    EXPECT_EQ(ini.value("Settings", "spaced key"), "spaced value");
    EXPECT_EQ(ini.value("Settings", "repeated"), "first");
    EXPECT_EQ(ini.list("Settings", "list"), QStringList({ "a", "b" }));
    EXPECT_EQ(ini.integer("Settings", "number"), 42);
    EXPECT_EQ(ini.integer("Settings", "word"), std::nullopt);
    EXPECT_FALSE(ini.contains("Settings", "late"));
    EXPECT_FALSE(ini.contains("Settings", "orphan"));
    EXPECT_FALSE(ini.contains("Settings", ""));
    // A missing group reads as an empty value rather than failing.
    EXPECT_EQ(ini.value("Missing", "key"), "");
}

// index.theme and settings.ini are read at start: a FIFO there once kept Pellux from starting.
TEST(IniFile, FilesThatAreMissingNotRegularOrHugeGiveNothing)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(HostileFiles::writeFile(dir.filePath("index.theme"), "[Icon Theme]\nName=Fine\n"));
    ASSERT_TRUE(HostileFiles::makeFifo(dir.filePath("fifo.theme")));
    ASSERT_TRUE(HostileFiles::makeLinkToFifo(dir.filePath("link.theme"), dir.filePath("other-fifo")));
    // The size is one byte past the 4 MiB these cases expect refused. The regular file read first
    // shows that a good file still loads.
    ASSERT_TRUE(HostileFiles::writeOversized(dir.filePath("huge.theme"), "[Icon Theme]\n", 4 * 1024 * 1024 + 1));

    const auto read = IniFile::fromFile(dir.filePath("index.theme"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value("Icon Theme", "Name"), "Fine");
    for (const char* name : { "fifo.theme", "link.theme", "huge.theme", "missing.theme" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IniFile::fromFile(dir.filePath(QString::fromLatin1(name))).has_value());
    }
}

} // namespace
