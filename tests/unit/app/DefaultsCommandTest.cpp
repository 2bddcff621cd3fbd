/*
 * Runs runDefaultsCommand on argument lists against a fake defaults store, captures its standard
 * output and error in temporary files, and checks exit codes, stored values and messages. The
 * tests expect exit 0 on success, 1 when read or delete finds no such key, and 2 for refused
 * arguments. A refused command never raises the fake's write count and prints a message that
 * mentions usage or what the key takes.
 */
#include "app/DefaultsCommand.h"
#include "fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Holds two anonymous temporary files that stand in for the command's standard output and error,
// and closes both on destruction.
struct Output {
    Output()
        : out(std::tmpfile())
        , err(std::tmpfile())
    {
    }
    ~Output()
    {
        std::fclose(out);
        std::fclose(err);
    }
    // Flushes and rewinds first, so each read returns everything written since the file was
    // opened, including output from earlier runs that share this Output. It then reads in 256-byte
    // chunks until fread returns zero.
    static std::string read(FILE* f)
    {
        std::fflush(f);
        std::rewind(f);
        std::string text;
        char buffer[256];
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, f))
            text.append(buffer, n);
        return text;
    }
    FILE* out;
    FILE* err;
};

int run(FakeUserDefaults& defaults, const QStringList& args, Output& output)
{
    return runDefaultsCommand(args, defaults, output.out, output.err);
}

TEST(DefaultsCommand, WritesEachValueKind)
{
    struct Case {
        QStringList args;
        QVariant stored;
    };
    // Each case runs on a fresh store. -bool accepts both YES and false, -array with no items
    // stores an empty list, and -data stores its text as raw bytes.
    const Case cases[] = {
        { { "write", "k", "-bool", "YES" }, true },
        { { "write", "k", "-bool", "false" }, false },
        { { "write", "k", "-float", "56.5" }, 56.5 },
        { { "write", "k", "-string", "it's \"quoted\"" }, "it's \"quoted\"" },
        { { "write", "k", "-string", "" }, "" },
        { { "write", "k", "-array", "xterm", "firefox-esr" }, QStringList { "xterm", "firefox-esr" } },
        { { "write", "k", "-array" }, QStringList {} },
        { { "write", "k", "-data", "[]" }, QByteArray("[]") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ')));
        FakeUserDefaults defaults;
        Output output;
        EXPECT_EQ(run(defaults, c.args, output), 0);
        EXPECT_EQ(defaults.values.value("k"), c.stored);
    }
}

TEST(DefaultsCommand, BadArgumentsAreRefusedWithoutWriting)
{
    // Refused cases include a missing value, a value that does not parse for its type (including
    // an infinite float), an extra string, an unknown type, an empty key, a known setting given
    // the wrong kind or malformed JSON, and read with two keys.
    const QStringList cases[] = {
        {},
        { "frobnicate" },
        { "write", "k" },
        { "write", "k", "-bool", "maybe" },
        { "write", "k", "-float", "tall" },
        { "write", "k", "-float", "inf" },
        { "write", "k", "-string", "a", "b" },
        { "write", "k", "-date", "today" },
        { "write", "", "-bool", "true" },
        { "write", "pellux.pinnedBundleIDs", "-string", "vlc" },
        { "write", "pellux.barHeight", "-string", "72" },
        { "write", "pellux.position", "-string", "center" },
        { "write", "pellux.feature.trayClock", "-float", "1" },
        { "write", "pellux.appFolders", "-data", "{not json" },
        { "delete" },
        { "read", "a", "b" },
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(qPrintable(args.join(' ')));
        FakeUserDefaults defaults;
        Output output;
        EXPECT_EQ(run(defaults, args, output), 2);
        EXPECT_EQ(defaults.writes, 0);
        const std::string message = Output::read(output.err);
        EXPECT_TRUE(message.find("usage") != std::string::npos || message.find(" takes ") != std::string::npos)
            << message;
    }
}

TEST(DefaultsCommand, SaysWhatASettingTakesAndKeepsItInBounds)
{
    FakeUserDefaults defaults;
    defaults.values = { { "pellux.pinnedBundleIDs", QStringList { "firefox-esr" } } };
    Output output;
    // Because the list keeps its old value after the refusal, the same Output can be reused, and
    // its error stream holds only this one message.
    EXPECT_EQ(run(defaults, { "write", "pellux.pinnedBundleIDs", "-string", "vlc" }, output), 2);
    EXPECT_EQ(Output::read(output.err),
        "pellux defaults: pellux.pinnedBundleIDs takes a list of texts, not the text \"vlc\"; nothing written\n");
    EXPECT_EQ(defaults.values.value("pellux.pinnedBundleIDs"), QStringList { "firefox-esr" });
    EXPECT_EQ(run(defaults, { "write", "pellux.pinnedBundleIDs", "-array", "vlc" }, output), 0);
    EXPECT_EQ(defaults.values.value("pellux.pinnedBundleIDs"), QStringList { "vlc" });
    // 1e308 parses as a float and is accepted, but the store clamps the bar height to 72.
    EXPECT_EQ(run(defaults, { "write", "pellux.barHeight", "-float", "1e308" }, output), 0);
    EXPECT_EQ(defaults.values.value("pellux.barHeight"), 72.0);
    // Keys that are no setting of the store are kept as given, whatever their kind.
    EXPECT_EQ(run(defaults, { "write", "pellux.dockOrientation", "-float", "3" }, output), 0);
    EXPECT_EQ(defaults.values.value("pellux.dockOrientation"), 3.0);
}

TEST(DefaultsCommand, ReadsAndDeletes)
{
    FakeUserDefaults defaults;
    defaults.values = { { "pellux.position", "left" }, { "pellux.barHeight", 56.0 }, { "flag", true } };
    {
        Output output;
        // Read prints a string or a bool as plain text on one line. A bare read prints every key,
        // with the bar height shown as 56.
        EXPECT_EQ(run(defaults, { "read", "pellux.position" }, output), 0);
        EXPECT_EQ(Output::read(output.out), "left\n");
    }
    {
        Output output;
        EXPECT_EQ(run(defaults, { "read", "flag" }, output), 0);
        EXPECT_EQ(Output::read(output.out), "true\n");
    }
    {
        Output output;
        EXPECT_EQ(run(defaults, { "read" }, output), 0);
        EXPECT_NE(Output::read(output.out).find("\"pellux.barHeight\": 56"), std::string::npos);
    }
    {
        Output output;
        // Reading or deleting a key that is not present exits with 1, while deleting an existing
        // key removes it.
        EXPECT_EQ(run(defaults, { "read", "absent" }, output), 1);
        EXPECT_EQ(run(defaults, { "delete", "absent" }, output), 1);
        EXPECT_EQ(run(defaults, { "delete", "flag" }, output), 0);
        EXPECT_FALSE(defaults.values.contains("flag"));
    }
}

} // namespace
