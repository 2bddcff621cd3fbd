/*
 * Tests PreviewWindows::reconcile, which merges the windows on show with a fresh list from the
 * server. A window missing from the fresh list is kept while its miss count grows, and a window
 * closed from its card is held out under a closing counter. play feeds each step's result back in
 * as the next input, so each table reads as a run of refreshes.
 */
#include "core/features/windows/PreviewWindows.h"

#include <gtest/gtest.h>

namespace {

// Windows differ only by id and the title "w<id>"; every other field is the same.
WindowInfo window(quint32 id)
{
    return { WindowId { id }, QStringLiteral("w%1").arg(id), 10, QRect(0, 0, 200, 200), WindowInfo::State::Normal };
}

QList<WindowInfo> windows(std::initializer_list<quint32> ids)
{
    QList<WindowInfo> result;
    for (quint32 id : ids)
        result.append(window(id));
    return result;
}

// fresh is a step's input; shown, misses and closing are the result expected after it.
struct Step {
    QList<WindowInfo> fresh;
    QList<WindowInfo> shown;
    QHash<WindowId, int> misses;
    QHash<WindowId, int> closing = {};
};

// Each step reconciles its fresh list with the previous step's result.
void play(const char* name, const PreviewWindows::Result& start, const QList<Step>& steps)
{
    PreviewWindows::Result state = start;
    int index = 0;
    for (const Step& step : steps) {
        // The previous result's windows, miss counts and closing counters all carry into the next
        // call.
        state = PreviewWindows::reconcile(state.windows, step.fresh, state.misses, state.closing);
        EXPECT_EQ(state, (PreviewWindows::Result { step.shown, step.misses, step.closing }))
            << name << ", step " << index;
        ++index;
    }
}

void play(const char* name, const QList<WindowInfo>& start, const QList<Step>& steps)
{
    play(name, PreviewWindows::Result { start, {}, {} }, steps);
}

TEST(PreviewWindows, AMissingWindowStaysTwoRefreshesAndGoesAtTheThird)
{
    // Window 2 is missed once, then twice, and is dropped at the third miss, its count leaving
    // misses with it.
    play("missing from three refreshes", windows({ 1, 2, 3 }),
        {
            { windows({ 1, 3 }), windows({ 1, 2, 3 }), { { WindowId { 2 }, 1 } } },
            { windows({ 1, 3 }), windows({ 1, 2, 3 }), { { WindowId { 2 }, 2 } } },
            { windows({ 1, 3 }), windows({ 1, 3 }), {} },
        });
}

TEST(PreviewWindows, AWindowSeenAgainStartsCountingAfresh)
{
    // Seeing window 2 again removes its count, so the next miss starts at 1 again. The fresh order
    // 2, 1 still yields 1, 2.
    play("back after one miss", windows({ 1, 2 }),
        {
            { windows({ 1 }), windows({ 1, 2 }), { { WindowId { 2 }, 1 } } },
            { windows({ 2, 1 }), windows({ 1, 2 }), {} },
            { windows({ 1 }), windows({ 1, 2 }), { { WindowId { 2 }, 1 } } },
        });
}

TEST(PreviewWindows, TheResultIsSortedById)
{
    // Kept and new windows are merged into one list sorted by id, and each missing window counts
    // its own misses.
    play("all sorted by id", windows({ 2, 5 }),
        {
            { windows({ 1, 9 }), windows({ 1, 2, 5, 9 }), { { WindowId { 2 }, 1 }, { WindowId { 5 }, 1 } } },
            { windows({}), windows({ 1, 2, 5, 9 }),
                { { WindowId { 1 }, 1 }, { WindowId { 2 }, 2 }, { WindowId { 5 }, 2 }, { WindowId { 9 }, 1 } } },
        });
}

TEST(PreviewWindows, TheFreshEntryWinsOverTheKeptOne)
{
    WindowInfo renamed = window(1);
    renamed.title = QStringLiteral("renamed");
    // The three-argument call leaves the closing map at its default.
    const auto result = PreviewWindows::reconcile(windows({ 1 }), { renamed }, {});
    EXPECT_EQ(result.windows, QList<WindowInfo> { renamed });
}

// Window 2 was closed from its card (and taken off the list at once) while the server still lists it.
TEST(PreviewWindows, AWindowClosedFromItsCardStaysOutWhileItIsStillListed)
{
    // Window 2 starts already off the list, with its counter at closingRefreshes.
    const PreviewWindows::Result closed { windows({ 1 }), {},
        { { WindowId { 2 }, PreviewWindows::closingRefreshes } } };
    // Still listed at the first refresh, window 2 stays out and its counter drops to 1. Once it is
    // gone from the list, the counter is cleared.
    play("closes in time", closed,
        {
            { windows({ 1, 2 }), windows({ 1 }), {}, { { WindowId { 2 }, 1 } } },
            { windows({ 1 }), windows({ 1 }), {} },
            { windows({ 1 }), windows({ 1 }), {} },
        });
    // When window 2 is listed past its counter, it stays out for that refresh while its counter
    // clears, and it returns at the next one.
    play("the application declines: its card comes back", closed,
        {
            { windows({ 1, 2 }), windows({ 1 }), {}, { { WindowId { 2 }, 1 } } },
            { windows({ 1, 2 }), windows({ 1 }), {} },
            { windows({ 1, 2 }), windows({ 1, 2 }), {} },
        });
}

} // namespace
