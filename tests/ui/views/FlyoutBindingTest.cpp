/*
 * Exercises the binding that turns a presented flag into a flyout over an anchor widget. The
 * fixture builds a bar holding the anchor and an unrelated `outside` child, and puts fake
 * windowing and click watching into the environment. It hands the binding a factory that counts
 * each content widget it builds. Each test shows the bar, toggles setPresented and checks the
 * controller's shown state, the panel's visibility, presentedChanged and that count, which tells
 * whether content is rebuilt or kept.
 */
#include "ui/views/flyout/FlyoutBinding.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakePanelWindowing.h"
#include "ui/views/flyout/FlyoutController.h"
#include "ui/views/flyout/FlyoutPanel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FlyoutBindingTest : public ::testing::Test {
protected:
    FlyoutBindingTest()
    {
        // The outside widget sits at x 300, far from the anchor at x 10, so a click on it lands on
        // neither the anchor nor the flyout.
        bar.setGeometry(0, 500, 600, 48);
        anchor = new QWidget(&bar);
        anchor->setGeometry(10, 4, 40, 40);
        outside = new QWidget(&bar);
        outside->setGeometry(300, 4, 40, 40);
        environment.windowing = &windowing;
        environment.clickWatch = &clickWatch;
        // The factory runs once per presentation, and `built` counts the runs; the 120 x 80
        // minimum keeps the content from having an empty size.
        binding = new FlyoutBinding(anchor, environment, { true, false }, [this] {
            ++built;
            auto content = std::make_unique<QWidget>();
            content->setMinimumSize(120, 80);
            return content;
        });
    }

    void showBar()
    {
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    bool flyoutVisible() const
    {
        const FlyoutPanel* panel = binding->controller()->panel();
        // The panel is null until a first show, so it is tested before use, and all three
        // conditions must hold.
        return panel && panel->isVisible() && binding->controller()->isShown();
    }

    // Members are destroyed in reverse order, so the bar and its children go while the fakes and
    // the environment still exist.
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    FlyoutEnvironment environment;
    QWidget bar;
    QWidget* anchor = nullptr;
    QWidget* outside = nullptr;
    FlyoutBinding* binding = nullptr;
    int built = 0;
};

TEST_F(FlyoutBindingTest, PresentingShowsFreshContentAndTheFlyoutClosingItselfReportsBack)
{
    showBar();
    QSignalSpy changes(binding, &FlyoutBinding::presentedChanged);
    binding->setPresented(true);
    EXPECT_TRUE(flyoutVisible());
    EXPECT_EQ(built, 1);

    // Dismissal monitors start on the next turn of the event loop, so the click only counts after
    // this. Closing then emits presentedChanged a second time, with false.
    QCoreApplication::processEvents();
    QTest::mouseClick(outside, Qt::LeftButton);
    EXPECT_FALSE(binding->isPresented());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);

    binding->setPresented(true);
    // Presenting again calls the factory again, so `built` reaches 2.
    EXPECT_EQ(built, 2);
    binding->setPresented(false);
    EXPECT_FALSE(binding->controller()->isShown());
}

TEST_F(FlyoutBindingTest, AFlyoutAskedForBeforeTheAnchorIsOnScreenAppearsWithIt)
{
    showBar();
    anchor->hide();
    // With the anchor hidden, the request is held rather than shown, and it takes effect once the
    // anchor shows.
    binding->setPresented(true);
    EXPECT_FALSE(binding->controller()->isShown());
    anchor->show();
    EXPECT_TRUE(flyoutVisible());
}

TEST_F(FlyoutBindingTest, TheFlyoutGoesWithItsAnchor)
{
    showBar();
    binding->setPresented(true);
    QPointer<FlyoutPanel> panel = binding->controller()->panel();
    delete anchor;
    // Either outcome passes: the panel may be deleted, leaving the QPointer null, or only hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel || !panel->isVisible(); }, 1000));
}

TEST_F(FlyoutBindingTest, AStyleChangeReachesTheOpenFlyout)
{
    showBar();
    binding->setPresented(true);
    environment.style.blurRadius = 14;
    binding->setEnvironment(environment);
    // The new blur reaches the fake windowing, keyed by the panel's window id, and `built` staying
    // at 1 shows the content was not rebuilt.
    EXPECT_EQ(windowing.blurs.value(binding->controller()->panel()->winId()), 14);
    EXPECT_EQ(built, 1);
}

} // namespace
