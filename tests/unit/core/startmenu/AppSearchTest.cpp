/*
 * Checks the start menu's search: how one name ranks against a query, how a list of apps is
 * filtered and ordered, and how the highlighted row is clamped into the results. A table of names,
 * queries and locales goes through AppSearchIndex::matchRank. AppSearchIndex::filtered and
 * StartMenuViewModel::filtered are then checked for whole lists: their order, blank and padded
 * queries, and very long or broken names and queries.
 */
#include "core/features/startmenu/AppSearchIndex.h"
#include "core/features/startmenu/StartMenuViewModel.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// Sets only the bundle ID and the name; every other field keeps its default.
InstalledApp app(const QString& id, const QString& name)
{
    InstalledApp a;
    a.bundleID = id;
    a.name = name;
    return a;
}

// Reduces results to their bundle IDs so a whole ordered list can be compared in one expectation.
QStringList idsOf(const QList<InstalledApp>& apps)
{
    QStringList ids;
    for (const InstalledApp& a : apps)
        ids.append(a.bundleID);
    return ids;
}

// The expected rank is 0 when the name begins with the query, 1 when a later word begins with it,
// 2 when it is found inside a word, and nullopt for no match.
struct RankCase {
    const char* what;
    const char* locale;
    QString name;
    QString query;
    std::optional<int> rank;
};

// For example, "note" against "Quick Notes" is not at the start, but the second word "Notes"
// begins with it, so the rank is 1. In tr_TR, "irc" still ranks 0 against "IRC Client" while "ırc"
// ranks only 2, so the prefix test does not use Turkish case mapping and the match inside the name
// does.
const RankCase rankCases[] = {
    { "begins with the query", "en_US", "Note Pad", "note", 0 },
    { "a later word begins with it", "en_US", "Quick Notes", "note", 1 },
    { "contained inside a word", "en_US", "Keynotes", "note", 2 },
    { "a word's beginning", "en_US", "My Quick Notes", "qui", 1 },
    { "words are compared with the whole query", "en_US", "My Quick Notes", "quick notes", 2 },
    { "hyphens part words", "en_US", "my-app", "app", 1 },
    { "underscores part words", "en_US", "my_app", "app", 1 },
    { "no match", "en_US", "Terminal", "xyz", std::nullopt },
    { "longer than the name", "en_US", "Vim", "vimmer", std::nullopt },
    // Accents count, case does not.
    { "an accent is no plain letter", "en_US", "Café", "cafe", std::nullopt },
    { "accented prefix in either case", "en_US", "Café", "CAFÉ", 0 },
    { "a decomposed name matches a composed query", "en_US", QStringLiteral("Cafe\u0301 Noir"), "café", 0 },
    { "accented word", "en_US", "Crème Brûlée", "brûlée", 1 },
    { "accented inside", "en_US", "Résumé Builder", "SUMÉ", 2 },
    // Turkish: I goes with dotless ı, İ with i; elsewhere ı is a letter of its own.
    { "dotless i meets I in Turkish", "tr_TR", "IRC Client", QStringLiteral("\u0131rc"), 2 },
    { "dotless i is another letter elsewhere", "en_US", "IRC Client", QStringLiteral("\u0131rc"), std::nullopt },
    { "dotted capital İ meets i in Turkish", "tr_TR", QStringLiteral("\u0130nternet"), "internet", 2 },
    { "dotted capital İ is no I elsewhere", "en_US", QStringLiteral("\u0130nternet"), "internet", std::nullopt },
    { "the beginning ignores the locale", "tr_TR", "IRC Client", "irc", 0 },
    // Chinese and Japanese names have no spaces inside words.
    { "CJK prefix", "zh_CN", QStringLiteral("网易云音乐"), QStringLiteral("网易"), 0 },
    { "CJK inside", "zh_CN", QStringLiteral("网易云音乐"), QStringLiteral("音乐"), 2 },
    { "CJK word after a space", "ja_JP", QStringLiteral("ファイル マネージャ"), QStringLiteral("マネ"), 1 },
    { "latin word beside CJK", "zh_CN", QStringLiteral("微信 WeChat"), "wechat", 1 },
    { "full-width letters in the collation", "en_US", QStringLiteral("\uFF36\uFF2C\uFF23 Player"), "vlc", 2 },
    { "a control character matches nothing", "en_US", "Files", QStringLiteral("\u0001"), std::nullopt },
    { "a line break is no space", "en_US", "Files", "\nfiles", std::nullopt },
};

TEST(AppSearch, RanksNamesAgainstTheQuery)
{
    for (const RankCase& c : rankCases) {
        // All rows share one expectation, so the row's description labels any failure.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AppSearchIndex::matchRank(c.name, c.query, QLocale(QString::fromLatin1(c.locale))), c.rank);
    }
}

TEST(AppSearch, ListsMatchesByRankThenNameKeepingTheListOrderForEqualNames)
{
    // With "note", "Note Pad" ranks 0. The four rank-1 names follow by name, ignoring case, and
    // "alpha notes" and "ALPHA NOTES" keep their list order. "Keynotes" ranks 2, and "Terminal"
    // drops out.
    const QList<InstalledApp> apps {
        app("keynotes", "Keynotes"),
        app("quick", "Quick Notes"),
        app("pad", "Note Pad"),
        app("beta", "Beta Notes"),
        app("alpha1", "alpha notes"),
        app("alpha2", "ALPHA NOTES"),
        app("other", "Terminal"),
    };
    const AppSearchIndex index(apps, QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(idsOf(index.filtered(QStringLiteral("note"))),
        (QStringList { "pad", "alpha1", "alpha2", "beta", "quick", "keynotes" }));
    // Spaces and tabs around the query are trimmed before matching.
    EXPECT_EQ(idsOf(index.filtered(QStringLiteral(" \tnote \t"))), idsOf(index.filtered(QStringLiteral("note"))));
}

TEST(AppSearch, BlankQueriesListEverythingInTheGivenOrder)
{
    const QList<InstalledApp> apps { app("b", "Zeta"), app("a", "Alpha") };
    // A null string, spaces and tabs all count as blank and return the list unchanged.
    for (const QString& query : { QString(), QStringLiteral("   "), QStringLiteral("\t \t") }) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(idsOf(StartMenuViewModel::filtered(apps, query)), (QStringList { "b", "a" }));
    }
    // A lone newline is not treated as blank: it is matched like text and finds nothing.
    EXPECT_TRUE(StartMenuViewModel::filtered(apps, QStringLiteral("\n")).isEmpty());
}

TEST(AppSearch, SurvivesHostileNamesAndQueries)
{
    // An empty name, a 1027-character name, control characters and a lone high surrogate.
    const QList<InstalledApp> apps { app("empty", QString()), app("huge", QString(1024, u'n') + QStringLiteral("ote")),
        app("controls", QStringLiteral("A\u0001\u0002B")),
        app("lone", QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y")) };
    const AppSearchIndex index(apps);
    // A query longer than every name cannot match.
    EXPECT_TRUE(index.filtered(QString(10000, u'q')).isEmpty());
    // Only the long name holds "note", at its end.
    EXPECT_EQ(idsOf(index.filtered(QStringLiteral("note"))), QStringList { "huge" });
    EXPECT_EQ(idsOf(index.filtered(QStringLiteral("\u0001\u0002"))), QStringList { "controls" });
    // Only the count of results is bounded for a lone low surrogate, not which app it finds.
    EXPECT_LE(index.filtered(QString(QChar(0xDC00))).size(), 1);
}

struct ClampCase {
    int index;
    int count;
    int expected;
};

TEST(AppSearch, ClampsTheSelectionIntoTheResults)
{
    // With no results the selection is 0. Negative indices go to 0, and indices past the end go to
    // count - 1, including INT_MAX and INT_MIN.
    const ClampCase cases[] = {
        { 0, 0, 0 },
        { 5, 0, 0 },
        { -1, 3, 0 },
        { 0, 3, 0 },
        { 1, 3, 1 },
        { 2, 3, 2 },
        { 3, 3, 2 },
        { INT_MAX, 3, 2 },
        { INT_MIN, 3, 0 },
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.count);
        EXPECT_EQ(StartMenuViewModel::clampedSelection(c.index, c.count), c.expected);
    }
}

} // namespace
