/*
 * Checks ClockSchedule::untilNextChange and ClockService, which reads the time through an injected
 * function. The service ticks at start and again when the shown minute, or second, turns. It
 * listens to sleep and time-zone events through FakeClockEvents and ticks at once and realigns
 * when they fire. It fetches the locale's date patterns once from FakeDatePatternSource and ticks
 * again when they arrive.
 */
#include "core/features/tray/clock/ClockService.h"
#include "core/features/tray/clock/ClockSchedule.h"
#include "fakes/FakeClockEvents.h"
#include "fakes/FakeDatePatternSource.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The parsed wall time is taken as lying in a zone offsetSeconds from UTC.
QDateTime at(const char* iso, int offsetSeconds = 0)
{
    QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    moment.setTimeZone(QTimeZone(offsetSeconds));
    return moment;
}

struct ScheduleCase {
    const char* name;
    QDateTime now;
    bool seconds;
    std::chrono::milliseconds expected;
};

TEST(ClockScheduleTest, WakesWhenTheTextChangesNext)
{
    // 14:07:09.250 leaves 60000 - 9250 = 50750 ms. Exactly on the minute waits a whole minute, not
    // zero, and with seconds shown the wait is 1000 - 250 = 750 ms. With an offset of -2670 s (44
    // min 30 s), local 14:07:30 is 30 s from its next minute.
    const ScheduleCase cases[] = {
        { "mid-minute", at("2024-03-05T14:07:09.250"), false, 50'750ms },
        { "just past the minute", at("2024-03-05T14:07:00.001"), false, 59'999ms },
        { "on the minute: a whole minute", at("2024-03-05T14:07:00.000"), false, 60'000ms },
        { "midnight is a minute like any other", at("2024-03-05T23:59:59.900"), false, 100ms },
        { "seconds shown", at("2024-03-05T14:07:09.250"), true, 750ms },
        // Monrovia before 1972 was 44 min 30 s behind UTC: its minutes turn at UTC's half-minutes.
        { "a zone with odd seconds", at("1960-03-05T14:07:30.000", -2'670), false, 30'000ms },
        { "before 1970", at("1969-12-31T23:59:59.500"), false, 500ms },
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClockSchedule::untilNextChange(c.now, c.seconds), c.expected);
    }
}

// A clock the test sets, read by the service instead of the system's.
class ClockServiceTest : public ::testing::Test {
protected:
    // 100 ms before the minute turns.
    QDateTime now = at("2024-03-05T14:07:59.900");
    FakeClockEvents sleep;
    FakeClockEvents zone;
    // The service reads now through the lambda, so the tests move time by assigning to it.
    ClockService service { ClockFormat {}, [this] { return now; }, { &sleep, &zone } };
};

TEST_F(ClockServiceTest, TicksAtStartThenWaitsForTheNextMinuteOnly)
{
    // The spy exists before start so the first tick is caught.
    QSignalSpy ticks(&service, &ClockService::ticked);
    service.start();
    ASSERT_EQ(ticks.size(), 1);
    EXPECT_EQ(ticks.first().first().toDateTime(), now);
    EXPECT_TRUE(sleep.running && zone.running);
    // 100 ms to the minute, and a little past it.
    EXPECT_GE(service.nextTickDelay(), 90ms);
    EXPECT_LE(service.nextTickDelay(), 110ms);

    now = at("2024-03-05T14:08:00.003");
    // The wait runs the event loop, so the service's timer can fire; from .003 past the minute the
    // next wait is about 59997 ms.
    ASSERT_TRUE(ticks.wait(1'000));
    EXPECT_EQ(service.now(), now);
    EXPECT_GE(service.nextTickDelay(), 59'000ms);
}

TEST_F(ClockServiceTest, AJumpOfTheClockTicksAtOnceAndRealignsTheTimer)
{
    service.start();
    QSignalSpy ticks(&service, &ClockService::ticked);
    // A jump to 09:30:40 leaves 20 s until the next minute, hence the 19000 to 20010 ms window.
    now = at("2024-03-06T09:30:40.000");
    zone.announce();
    ASSERT_EQ(ticks.size(), 1);
    EXPECT_EQ(service.now(), now);
    EXPECT_GE(service.nextTickDelay(), 19'000ms);
    EXPECT_LE(service.nextTickDelay(), 20'010ms);
}

TEST_F(ClockServiceTest, StoppedItNeitherTicksNorListens)
{
    service.start();
    service.stop();
    EXPECT_FALSE(sleep.running || zone.running);
    QSignalSpy ticks(&service, &ClockService::ticked);
    sleep.announce();
    // The wait gives a late event or timer time to fire.
    QTest::qWait(200);
    EXPECT_TRUE(ticks.isEmpty());
    // Asked while stopped, it reads the clock.
    now = at("2024-03-07T10:00:00.000");
    EXPECT_EQ(service.now(), now);
}

TEST(ClockServiceDatePatternsTest, AsksOnceAtTheFirstStartAndTicksWhenTheyCome)
{
    FakeDatePatternSource source;
    // No clock event sources are given, only a pattern source.
    ClockService service { ClockFormat {}, [] { return at("2024-03-05T14:07:09.000"); }, {}, &source };
    EXPECT_FALSE(service.datePatterns());
    service.start();
    ASSERT_EQ(source.requests.size(), 1);
    // It asks for the default locale and the clock's skeletons.
    EXPECT_EQ(source.requests.first().first, QLocale());
    EXPECT_EQ(source.requests.first().second, DatePatterns::skeletons());

    QSignalSpy ticks(&service, &ClockService::ticked);
    // The answer's arrival ticks, so the date line is written again with the found patterns.
    source.find({ "EEE d. MMM", "d. MMM", "LLLL y" });
    ASSERT_EQ(ticks.size(), 1);
    ASSERT_TRUE(service.datePatterns());
    EXPECT_EQ(service.datePatterns()->weekdayDayMonth, "EEE d. MMM");
    // Once found, they stay: a restart asks no more, and a late answer changes nothing.
    service.stop();
    service.start();
    source.find({});
    EXPECT_EQ(source.requests.size(), 1);
    EXPECT_EQ(service.datePatterns()->weekdayDayMonth, "EEE d. MMM");
}

TEST(ClockServiceDatePatternsTest, NothingFoundGivesThePlainPatterns)
{
    FakeDatePatternSource source;
    ClockService service { ClockFormat {}, [] { return at("2024-03-05T14:07:09.000"); }, {}, &source };
    service.start();
    source.find({});
    // An empty answer still sets patterns, the default ones, rather than leaving none.
    EXPECT_EQ(service.datePatterns(), DatePatterns {});
}

} // namespace
