/*
 * Checks PanelAppearance. resolve picks light or dark from a tint colour and falls back to the
 * theme, and backdropFill picks the panel's fill from the tint, the transparency switch and the
 * window colour. Tints are RRGGBBAA hex, with or without a leading #.
 */
#include "core/models/PanelAppearance.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelAppearance, TintDecidesOverTheme)
{
    struct Case {
        const char* tint;
        AppTheme theme;
        std::optional<Appearance> expected;
    };
    // A tint that parses decides alone, and brightness above 0.6 means Light. Grey A0 is 160 /
    // 255, about 0.63, so Light, while pure green scores 0.587. Without a usable tint the theme
    // decides, and Auto then gives no answer.
    const Case cases[] = {
        { "FFFFFFFF", AppTheme::Dark, Appearance::Light },
        { "000000FF", AppTheme::Light, Appearance::Dark },
        { "#00FF00FF", AppTheme::Auto, Appearance::Dark }, // 0.587 is not above 0.6
        { "A0A0A0FF", AppTheme::Auto, Appearance::Light },
        { "", AppTheme::Auto, std::nullopt },
        { "", AppTheme::Light, Appearance::Light },
        { "", AppTheme::Dark, Appearance::Dark },
        { "not a colour", AppTheme::Dark, Appearance::Dark },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tint);
        EXPECT_EQ(PanelAppearance::resolve(c.tint, c.theme), c.expected);
    }
}

TEST(PanelAppearance, BackdropFill)
{
    const QColor window(236, 236, 236);
    // No tint: the window colour at 40 %.
    EXPECT_EQ(PanelAppearance::backdropFill("", true, window), QColor(236, 236, 236, 102));
    // An unparseable tint is treated like no tint; 40 % of 255 rounds to 102.
    EXPECT_EQ(PanelAppearance::backdropFill("oops", true, window), QColor(236, 236, 236, 102));
    // A tint keeps its alpha while transparent, and is forced opaque otherwise.
    EXPECT_EQ(PanelAppearance::backdropFill("FF000080", true, window), QColor(255, 0, 0, 128));
    EXPECT_EQ(PanelAppearance::backdropFill("FF000080", false, window), QColor(255, 0, 0, 255));
    EXPECT_EQ(PanelAppearance::backdropFill("", false, window), QColor(236, 236, 236, 255));
    // A fully transparent tint keeps alpha 0 while transparent, and is not replaced by the window
    // colour.
    EXPECT_EQ(PanelAppearance::backdropFill("00000000", true, window).alpha(), 0);
}

} // namespace
