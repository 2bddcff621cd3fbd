/*
 * Tests WindowVerdicts and ClosedWindows. WindowVerdicts keeps a per-window verdict with a
 * millisecond timestamp. Its record(closed, open, time) call overwrites older verdicts, and a
 * verdict stays trusted for 15 000 ms. ClosedWindows supplies pure helpers. They pick out the
 * Elsewhere windows as candidates and the other windows as known ones. They judge candidates
 * closed only from an enumeration that found every known window, and they drop closed Elsewhere
 * windows from a list.
 */
#include "core/features/windows/WindowVerdicts.h"
#include "core/features/windows/ClosedWindows.h"

#include <gtest/gtest.h>

namespace {

const WindowId one { 1 };
const WindowId two { 2 };
const WindowId three { 3 };

TEST(WindowVerdicts, AVerdictIsTrustedForFifteenSeconds)
{
    WindowVerdicts verdicts;
    EXPECT_TRUE(verdicts.needsCheck(one, 0)) << "never checked";
    // One is recorded closed and two open at 1 000 ms. Both expire at exactly 16 000 ms, so 15 999
    // is still trusted.
    verdicts.record({ one }, { two }, 1'000);
    EXPECT_FALSE(verdicts.needsCheck(one, 1'000));
    EXPECT_FALSE(verdicts.needsCheck(two, 15'999));
    EXPECT_TRUE(verdicts.needsCheck(two, 16'000)) << "15 s old";
    EXPECT_TRUE(verdicts.needsCheck(one, 16'000));
}

TEST(WindowVerdicts, ANewerVerdictReplacesTheOlder)
{
    WindowVerdicts verdicts;
    verdicts.record({ one, two }, {}, 0);
    // Marking one open at 10 000 ms replaces its closed verdict and keeps it trusted until 25 000
    // ms.
    verdicts.record({}, { one }, 10'000);
    EXPECT_EQ(verdicts.closed(), QSet<WindowId> { two });
    EXPECT_FALSE(verdicts.needsCheck(one, 20'000)) << "the open verdict restarted its lifetime";
}

TEST(WindowVerdicts, ForgetAndKeepOnlyDropVerdicts)
{
    WindowVerdicts verdicts;
    verdicts.record({ one, two, three }, {}, 0);
    verdicts.forget({ one });
    EXPECT_EQ(verdicts.closed(), (QSet<WindowId> { two, three }));
    verdicts.keepOnly({ three, WindowId { 9 } });
    EXPECT_EQ(verdicts.closed(), QSet<WindowId> { three });
    // At 1 ms a verdict recorded at 0 would still be fresh, so needing a check shows that keepOnly
    // dropped two's verdict.
    EXPECT_TRUE(verdicts.needsCheck(two, 1));
}

// A found value of nullopt means no enumeration ran. A closed value of nullopt means the result is
// inconclusive.
struct ClosedCase {
    const char* name;
    QSet<WindowId> candidates;
    QSet<WindowId> known;
    std::optional<QSet<WindowId>> found;
    std::optional<QSet<WindowId>> closed;
};

TEST(ClosedWindows, OnlyAnEnumerationThatSawEveryKnownWindowJudges)
{
    // With an empty known set, any enumeration counts as complete, even one that found nothing.
    const ClosedCase cases[] = {
        { "unfound candidate of a complete enumeration is closed", { one, two }, { three }, QSet { one, three },
            QSet { two } },
        { "all candidates found: none closed", { one, two }, { three }, QSet { one, two, three }, QSet<WindowId> {} },
        { "a missed known window makes it inconclusive", { one, two }, { three }, QSet { one }, std::nullopt },
        { "no enumeration is inconclusive", { one }, {}, std::nullopt, std::nullopt },
        { "nothing known: every unfound candidate is closed", { one, two }, {}, QSet<WindowId> {}, QSet { one, two } },
    };
    for (const ClosedCase& c : cases)
        EXPECT_EQ(ClosedWindows::closed(c.candidates, c.known, c.found), c.closed) << c.name;
}

TEST(ClosedWindows, HidesOnlyElsewhereWindowsJudgedClosed)
{
    using State = WindowInfo::State;
    const QList<WindowInfo> windows {
        { one, "a", 1, {}, State::Normal },
        { two, "b", 1, {}, State::Elsewhere },
        { three, "c", 1, {}, State::Minimized },
        { WindowId { 4 }, "d", 1, {}, State::Elsewhere },
    };
    EXPECT_EQ(ClosedWindows::candidates(windows), (QSet<WindowId> { two, WindowId { 4 } }));
    EXPECT_EQ(ClosedWindows::known(windows), (QSet<WindowId> { one, three }));
    const QList<WindowInfo> expected { windows[0], windows[2], windows[3] };
    // Window 4 is Elsewhere but has no verdict, so it stays; only two is both Elsewhere and judged
    // closed.
    EXPECT_EQ(ClosedWindows::visible(windows, { one, two, three }), expected)
        << "a verdict on a window shown on screen or minimized does not hide it";
}

} // namespace
