/*
 * Tests the bar window controller against FakePanelWindowing, with preferences read from
 * FakeUserDefaults. It checks where the frame sits on the primary screen, which dock, strut and
 * blur requests the fake records, and how tint and transparency preferences reach the backdrop and
 * the palette. makeController builds a fresh PreferencesStore over defaults, so tests fill
 * defaults.values before calling it to set starting preferences. The constructor sets the fake's
 * root size to the primary screen's size.
 */
#include "ui/windows/PelluxWindowController.h"
#include "core/models/PreferenceKeys.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/windows/BarBackdrop.h"
#include "ui/windows/PelluxWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

class PelluxWindowControllerTest : public ::testing::Test {
protected:
    PelluxWindowControllerTest() { windowing.root = screen()->geometry().size(); }

    static QScreen* screen() { return QGuiApplication::primaryScreen(); }

    std::unique_ptr<PelluxWindowController> makeController()
    {
        prefs = std::make_unique<PreferencesStore>(defaults);
        BarServices services;
        services.preferences = prefs.get();
        services.panels.windowing = &windowing;
        auto controller = std::make_unique<PelluxWindowController>(screen(), services);
        // Queued setup runs before the test reads the frame and the fake's records.
        QCoreApplication::processEvents();
        return controller;
    }

    BarBackdrop* backdrop(const PelluxWindowController& c) const { return c.window()->findChild<BarBackdrop*>(); }
    WId wid(const PelluxWindowController& c) const { return c.window()->winId(); }

    FakeUserDefaults defaults;
    FakePanelWindowing windowing;
    std::unique_ptr<PreferencesStore> prefs;
};

TEST_F(PelluxWindowControllerTest, BecomesADockReservingItsEdgeBeforeItIsShown)
{
    const auto c = makeController();
    const QRect s = screen()->geometry();
    // The default is a 48 px bar at the bottom. QRect::bottom is inclusive, so y = bottom − 47
    // makes the 48 rows end on the last screen row.
    EXPECT_EQ(c->frame(), QRect(s.x(), s.bottom() - 47, s.width(), 48));
    EXPECT_FALSE(c->isShown());
    // The dock type and strut are recorded while isShown is still false.
    EXPECT_EQ(windowing.docks, QList<WId> { wid(*c) });
    ASSERT_TRUE(windowing.struts.value(wid(*c)));
    EXPECT_EQ(windowing.struts.value(wid(*c))->bottom, 48);
    EXPECT_EQ(windowing.blurs.value(wid(*c)), 20);
    EXPECT_TRUE(c->window()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST_F(PelluxWindowControllerTest, FollowsHeightAndPositionWhileStayingFixedInSize)
{
    const auto c = makeController();
    prefs->setBarHeight(56);
    EXPECT_EQ(c->frame().height(), 56);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(c->window()->minimumSize(), c->window()->maximumSize());
    EXPECT_EQ(windowing.struts.value(wid(*c))->bottom, 56);

    prefs->setPosition(BarPosition::Left);
    const QRect s = screen()->geometry();
    // On the left edge the frame becomes a full-height column 56 wide, and the reserved space
    // moves from the bottom to the left.
    EXPECT_EQ(c->frame(), QRect(s.x(), s.y(), 56, s.height()));
    EXPECT_EQ(windowing.struts.value(wid(*c))->left, 56);
    EXPECT_EQ(windowing.struts.value(wid(*c))->bottom, 0);
}

TEST_F(PelluxWindowControllerTest, SitsUnderAnotherPanelAtTheTop)
{
    // Another panel reserves 30 px across the top. The bar sits below it at y + 30 and reserves 30
    // + 48 = 78 from the top edge.
    StrutPartial topPanel;
    topPanel.top = 30;
    topPanel.topEndX = 10000;
    windowing.others = { topPanel };
    defaults.values = { { PreferenceKeys::position, "top" } };
    const auto c = makeController();
    EXPECT_EQ(c->frame().y(), screen()->geometry().y() + 30);
    EXPECT_EQ(windowing.struts.value(wid(*c))->top, 78);
}

TEST_F(PelluxWindowControllerTest, TransparencySwitchesOpacityBlurAndTintAlphaTogether)
{
    defaults.values = { { PreferenceKeys::panelOpacity, 0.5 }, { PreferenceKeys::panelTintHex, "FF000080" } };
    const auto c = makeController();
    EXPECT_DOUBLE_EQ(backdrop(*c)->opacity(), 0.5);
    // The tint's last two hex digits, 80, give an alpha of 128, and opacity comes from its own
    // key.
    EXPECT_EQ(backdrop(*c)->fill().alpha(), 128);

    // Turning transparency off forces full opacity, an opaque tint and no blur. Turning it back on
    // restores all three.
    prefs->setTransparencyEnabled(false);
    EXPECT_DOUBLE_EQ(backdrop(*c)->opacity(), 1.0);
    EXPECT_EQ(backdrop(*c)->fill().alpha(), 255);
    EXPECT_EQ(windowing.blurs.value(wid(*c)), 0);

    prefs->setTransparencyEnabled(true);
    EXPECT_DOUBLE_EQ(backdrop(*c)->opacity(), 0.5);
    EXPECT_EQ(backdrop(*c)->fill().alpha(), 128);
    EXPECT_EQ(windowing.blurs.value(wid(*c)), 20);

    // The blur radius is clamped at zero and truncated: −4 gives 0 and 7.9 gives 7.
    prefs->setPanelBlurRadius(-4);
    EXPECT_EQ(windowing.blurs.value(wid(*c)), 0);
    prefs->setPanelBlurRadius(7.9);
    EXPECT_EQ(windowing.blurs.value(wid(*c)), 7);
}

TEST_F(PelluxWindowControllerTest, TintBrightnessPicksTheLookWhateverTheTheme)
{
    defaults.values = { { PreferenceKeys::theme, "dark" } };
    const auto c = makeController();
    const QColor dark = c->window()->palette().color(QPalette::Window);
    // Under the dark theme, a white tint makes the window palette light and a black tint brings
    // back the first dark colour.
    prefs->setPanelTintHex("FFFFFFFF");
    const QColor light = c->window()->palette().color(QPalette::Window);
    EXPECT_LT(dark.lightness(), 128);
    EXPECT_GT(light.lightness(), 128);
    prefs->setPanelTintHex("000000FF");
    EXPECT_EQ(c->window()->palette().color(QPalette::Window), dark);
    // With the tint cleared and the theme set to Auto, the window uses the application palette.
    prefs->setPanelTintHex("");
    prefs->setTheme(AppTheme::Auto);
    EXPECT_EQ(c->window()->palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Window));
}

} // namespace
