/*
 * Checks the text conversions of the setting enums: parsing raw text with a fallback for each
 * enum, round-tripping every case through its raw value, the picker order with display titles, and
 * how a bar position maps to an orientation. Every check goes through the SettingEnum helpers and
 * the two free orientation functions alone.
 */
#include "core/models/SettingEnums.h"

#include <gtest/gtest.h>

namespace {

// Parsing is case-sensitive. "BEFORETRAY" gets the fallback Start, while "beforeTray" matches
// BeforeTray. Each enum has its own fallback, so these four lines expect Bottom, Bottom, Right and
// Start.
TEST(SettingEnums, UnknownOrWrongCaseTextGivesTheFallback)
{
    EXPECT_EQ(SettingEnum::fromRawValue<BarPosition>("center"), BarPosition::Bottom);
    EXPECT_EQ(SettingEnum::fromRawValue<SearchFieldPosition>("Top"), SearchFieldPosition::Bottom);
    EXPECT_EQ(SettingEnum::fromRawValue<MenuActionsSide>(""), MenuActionsSide::Right);
    EXPECT_EQ(SettingEnum::fromRawValue<MenuButtonPlacement>("BEFORETRAY"), MenuButtonPlacement::Start);
    EXPECT_EQ(SettingEnum::fromRawValue<MenuButtonPlacement>("beforeTray"), MenuButtonPlacement::BeforeTray);
}

// Asserts parse(rawValue(x)) == x for each case that allCases lists, so two cases sharing a raw
// value, or one with no parse match, fail here.
template <typename E> void expectRawValuesRoundTrip()
{
    for (E value : SettingEnum::allCases<E>())
        EXPECT_EQ(SettingEnum::parse<E>(SettingEnum::rawValue(value)), value);
}

TEST(SettingEnums, EveryCaseRoundTripsThroughItsRawValue)
{
    expectRawValuesRoundTrip<BarPosition>();
    expectRawValuesRoundTrip<DisplayMode>();
    expectRawValuesRoundTrip<MenuButtonPlacement>();
    expectRawValuesRoundTrip<AppTheme>();
    expectRawValuesRoundTrip<ActiveIndicatorStyle>();
    expectRawValuesRoundTrip<HighlightStyle>();
    expectRawValuesRoundTrip<MenuHeightMode>();
    expectRawValuesRoundTrip<SearchFieldPosition>();
    expectRawValuesRoundTrip<MenuActionsSide>();
}

// allCases gives the order a picker shows, and displayTitle gives the text shown for each case
// rather than the raw value.
TEST(SettingEnums, CasesAreListedInPickerOrderWithTitles)
{
    EXPECT_EQ(SettingEnum::allCases<MenuButtonPlacement>(),
        (QList<MenuButtonPlacement> {
            MenuButtonPlacement::Start, MenuButtonPlacement::BeforeTray, MenuButtonPlacement::AfterTray }));
    EXPECT_EQ(SettingEnum::displayTitle(MenuButtonPlacement::AfterTray), "Opposite end");
    EXPECT_EQ(SettingEnum::displayTitle(DisplayMode::Primary), "Primary only");
    EXPECT_EQ(SettingEnum::displayTitle(MenuHeightMode::Full), "Full height");
}

TEST(SettingEnums, BarPositionOrientation)
{
    struct Case {
        BarPosition position;
        bool vertical;
        const char* dock;
    };
    // Both horizontal positions, Top as well as Bottom, expect the dock orientation "bottom",
    // while each vertical position names its own side.
    const Case cases[] = { { BarPosition::Bottom, false, "bottom" }, { BarPosition::Top, false, "bottom" },
        { BarPosition::Left, true, "left" }, { BarPosition::Right, true, "right" } };
    for (const Case& c : cases) {
        EXPECT_EQ(isVertical(c.position), c.vertical);
        EXPECT_EQ(dockOrientation(c.position), c.dock);
    }
}

} // namespace
