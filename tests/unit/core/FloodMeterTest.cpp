/*
 * Checks FloodMeter. It is fed counts at times in milliseconds through note and asked isFlooding
 * at a given time. A flood starts when more than the first number arrive within the span. It ends
 * when the count within the span falls to the second number or fewer, and, if a calm is given,
 * only after staying there for that long. Each table row replays its notes on a copy of one fresh
 * meter.
 */
#include "core/models/FloodMeter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// One call to note: count events at atMs.
struct Note {
    qint64 atMs;
    qsizetype count;
};

struct Case {
    const char* name;
    QList<Note> notes;
    qint64 nowMs;
    bool flooding;
};

// Copies fresh for each row, so the rows never share notes.
template <size_t N> void expectFlooding(const FloodMeter& fresh, const Case (&cases)[N])
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloodMeter meter = fresh;
        for (const Note& note : c.notes)
            meter.note(note.atMs, note.count);
        EXPECT_EQ(meter.isFlooding(c.nowMs), c.flooding);
    }
}

// A flood starts above 3 within 1 s and ends at 1 or fewer within 1 s.
TEST(FloodMeterTest, AFloodStartsAboveOneRateAndEndsAtALowerOne)
{
    // A note exactly one span old no longer counts: at 1100 the note at 100 has dropped out,
    // leaving 0. In the slowing case at 1600, the notes at 800, 1200 and 1600 give 3, which is
    // above the end level of 1, so the flood goes on. At 2300 only 1600 is left, so it ends, and
    // afterwards 3 in a span is not above 3 and starts nothing.
    const Case cases[] = {
        { "nothing yet", {}, 0, false },
        { "at the limit", { { 0, 1 }, { 100, 1 }, { 200, 1 } }, 300, false },
        { "one past the limit", { { 0, 1 }, { 100, 1 }, { 200, 1 }, { 300, 1 } }, 300, true },
        { "many at once", { { 500, 40 } }, 600, true },
        { "a flood lasts a span past its fourth-last note", { { 0, 1 }, { 100, 3 } }, 999, true },
        { "and is over once its notes are", { { 0, 1 }, { 100, 3 } }, 1'100, false },
        { "two a second, never", { { 0, 2 }, { 1'000, 2 }, { 2'000, 2 } }, 2'000, false },
        { "none counted", { { 0, 0 }, { 1, 0 } }, 1, false },
        { "a flood that slows to three a second goes on",
            { { 0, 4 }, { 400, 1 }, { 800, 1 }, { 1'200, 1 }, { 1'600, 1 } }, 1'600, true },
        { "until the rate falls further", { { 0, 4 }, { 400, 1 }, { 800, 1 }, { 1'200, 1 }, { 1'600, 1 } }, 2'300,
            false },
        { "three a second after a flood ended start none",
            { { 0, 4 }, { 2'000, 1 }, { 2'400, 1 }, { 2'800, 1 }, { 3'200, 1 } }, 3'200, false },
    };
    expectFlooding(FloodMeter(3, 1, 1s), cases);
}

// The same, but a flood ends only once it has stayed at 1 or fewer within 1 s for 2 s.
TEST(FloodMeterTest, AFloodEndsOnlyOnceItsRateHasStayedLowForTheCalm)
{
    // The burst at 0 leaves the span at 1000, and the 2 s calm then ends the flood at 3000, not at
    // 2999. In the faltering case the count is low at 1500, but 1500 and 1900 make 2 and break the
    // calm. At one a second the count is low from 1000, so by 3500 the calm has held long enough.
    const Case cases[] = {
        { "a burst lasts the calm past its span", { { 0, 40 } }, 2'999, true },
        { "a flood falters for a second", { { 0, 4 }, { 1'500, 1 }, { 1'900, 1 }, { 2'000, 1 } }, 2'000, true },
        { "two a second after it go on", { { 0, 4 }, { 1'000, 2 }, { 2'000, 2 }, { 3'000, 2 } }, 3'500, true },
        { "one a second ends it", { { 0, 4 }, { 1'000, 1 }, { 2'000, 1 }, { 3'000, 1 } }, 3'500, false },
        { "as does silence", { { 0, 40 } }, 3'000, false },
        { "it starts as before", { { 0, 1 }, { 300, 1 }, { 600, 1 }, { 900, 1 } }, 900, true },
        { "and only above the start rate", { { 0, 2 }, { 1'000, 2 }, { 2'000, 2 } }, 2'000, false },
    };
    expectFlooding(FloodMeter(3, 1, 1s, 2s), cases);
}

} // namespace
