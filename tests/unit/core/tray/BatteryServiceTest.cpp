/*
 * Checks BatteryState::fromPercentage, which rounds and clamps a reading and picks its glyph. It
 * also checks BatteryService, which reads a FakePowerSource when started or refreshed or when the
 * source announces a change, and sends stateChanged only when the state differs. With no battery
 * the state is nullopt, and once stopped the service neither asks the source nor takes late
 * readings.
 */
#include "core/features/tray/battery/BatteryService.h"
#include "fakes/FakePowerSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct PercentCase {
    double percentage;
    // Nullopt means fromPercentage gives no state at all, and the symbol is then not checked.
    std::optional<int> percent;
    const char* symbol;
};

// Rounded halves away from zero, clamped into 0...100; the glyph's steps at 12/13, 37/38, 62/63, 87/88.
const PercentCase percentCases[] = {
    { 50.0, 50, "battery.50" },
    { 12.0, 12, "battery.0" },
    { 12.5, 13, "battery.25" },
    { 37.4, 37, "battery.25" },
    { 38.0, 38, "battery.50" },
    { 62.0, 62, "battery.50" },
    { 63.0, 63, "battery.75" },
    { 87.0, 87, "battery.75" },
    { 88.0, 88, "battery.100" },
    { 105.0, 100, "battery.100" },
    { -3.0, 0, "battery.0" },
    { std::numeric_limits<double>::quiet_NaN(), std::nullopt, "" },
    { std::numeric_limits<double>::infinity(), std::nullopt, "" },
};

TEST(BatteryStateTest, PercentageIsRoundedClampedAndPicksItsGlyph)
{
    for (const PercentCase& c : percentCases) {
        SCOPED_TRACE(c.percentage);
        // For example, 12.5 rounds to 13, which crosses the 12/13 step into "battery.25". NaN and
        // infinity give no state.
        const std::optional<BatteryState> state = BatteryState::fromPercentage(c.percentage, false);
        // This keeps the dereference of c.percent below to rows that have a value.
        ASSERT_EQ(state.has_value(), c.percent.has_value());
        if (!state)
            continue;
        EXPECT_EQ(state->percent, *c.percent);
        EXPECT_EQ(state->symbolName(), c.symbol);
    }
}

class BatteryServiceTest : public ::testing::Test {
protected:
    // Declared before service, which is built on it.
    FakePowerSource source;
    BatteryService service { source };
};

TEST_F(BatteryServiceTest, ReadsAtStartAndPublishesOnlyChanges)
{
    source.state = BatteryState { 57, false };
    QSignalSpy changes(&service, &BatteryService::stateChanged);
    // Starting turns the source on and reads at once, so the first reading sends one signal.
    service.start();
    EXPECT_TRUE(source.running);
    EXPECT_EQ(service.state(), (BatteryState { 57, false }));
    EXPECT_EQ(changes.size(), 1);

    // A refresh that reads the same state sends nothing.
    service.refresh();
    EXPECT_EQ(changes.size(), 1);

    source.state = BatteryState { 57, true };
    // Only the charging flag changed, and that alone counts as a new state.
    source.announceChange();
    EXPECT_EQ(service.state(), (BatteryState { 57, true }));
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(BatteryServiceTest, AMachineWithoutBatteryHasNoState)
{
    QSignalSpy changes(&service, &BatteryService::stateChanged);
    service.start();
    EXPECT_EQ(service.state(), std::nullopt);
    // Going from no state to no state is not a change.
    EXPECT_TRUE(changes.isEmpty());

    source.state = BatteryState { 80, false };
    service.refresh();
    source.state.reset();
    service.refresh();
    EXPECT_EQ(service.state(), std::nullopt);
    // From none to 80 and back to none makes two changes.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(BatteryServiceTest, StoppedItIgnoresLateReadingsAndChanges)
{
    // The source holds requests unanswered, so a reading can arrive after stop.
    source.answersAtOnce = false;
    service.start();
    service.stop();
    EXPECT_FALSE(source.running);
    const int requests = source.requests;
    source.announceChange();
    // After stop, an announced change starts no new request.
    EXPECT_EQ(source.requests, requests);
    emit source.readingArrived(BatteryState { 20, false });
    EXPECT_EQ(service.state(), std::nullopt);
}

} // namespace
