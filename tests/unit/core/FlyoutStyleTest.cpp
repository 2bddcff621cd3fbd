/*
 * Checks that FlyoutStyle::fromPreferences copies the panel appearance settings out of a
 * PreferencesStore, and that its derived values follow the transparency and window-style switches.
 * The fixture backs the store with a fake defaults object. Before each test it stores a tint, an
 * opacity, a blur radius and the dark theme.
 */
#include "core/models/FlyoutStyle.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeUserDefaults.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class FlyoutStyleTest : public ::testing::Test {
protected:
    FlyoutStyleTest()
    {
        prefs.setPanelTintHex("#20304080");
        prefs.setPanelOpacity(0.7);
        prefs.setPanelBlurRadius(12);
        prefs.setTheme(AppTheme::Dark);
    }

    FakeUserDefaults defaults;
    // Declared after defaults because members are built in declaration order and the store is
    // given defaults.
    PreferencesStore prefs { defaults };
};

TEST_F(FlyoutStyleTest, FollowsTheAppearanceSettingsWhileTransparent)
{
    // With the Windows style the flyout is square and has corner radius 0. The other fixture test
    // leaves the style as stored and gets a radius of 10.
    prefs.setMenuWindowStyle(HighlightStyle::Windows);
    const FlyoutStyle style = FlyoutStyle::fromPreferences(prefs);
    EXPECT_EQ(style.tintHex, "#20304080");
    EXPECT_TRUE(style.isTransparent);
    EXPECT_DOUBLE_EQ(style.opacity, 0.7);
    EXPECT_DOUBLE_EQ(style.blurRadius, 12);
    EXPECT_EQ(style.theme, AppTheme::Dark);
    EXPECT_TRUE(style.isSquare);
    EXPECT_EQ(style.cornerRadius(), 0.0);
}

TEST_F(FlyoutStyleTest, WithoutTransparencyIsOpaqueAndUnblurred)
{
    // Switching transparency off overrides the stored opacity 0.7 and blur 12 with 1 and 0, but
    // leaves the tint untouched.
    prefs.setTransparencyEnabled(false);
    const FlyoutStyle style = FlyoutStyle::fromPreferences(prefs);
    EXPECT_FALSE(style.isTransparent);
    EXPECT_DOUBLE_EQ(style.opacity, 1.0);
    EXPECT_DOUBLE_EQ(style.blurRadius, 0.0);
    EXPECT_EQ(style.tintHex, "#20304080");
    EXPECT_FALSE(style.isSquare);
    EXPECT_EQ(style.cornerRadius(), 10.0);
}

// windowBlurRadius truncates towards zero, so 20.9 gives 20 and 0.9 gives 0. Negative values and
// NaN give 0, and a huge radius saturates at the largest int.
TEST(FlyoutStyle, WindowBlurRadiusIsATruncatedWholeNumberAndNeverNegative)
{
    const struct {
        double radius;
        int expected;
    } cases[] = {
        { 20.9, 20 },
        { 1.0, 1 },
        { 0.9, 0 },
        { -4, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { 1e300, std::numeric_limits<int>::max() },
    };
    for (const auto& c : cases) {
        FlyoutStyle style;
        style.blurRadius = c.radius;
        EXPECT_EQ(style.windowBlurRadius(), c.expected) << c.radius;
    }
}

} // namespace
