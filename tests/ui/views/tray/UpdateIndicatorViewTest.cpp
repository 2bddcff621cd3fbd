/*
 * Tests the update indicator sitting in a plain 800×48 bar over a real UpdaterService wired to a
 * fake transport, installer and user driver. It checks when the hover hint appears, which lines
 * the hint shows, and what a click on the indicator does. The fixture registers the fake user
 * driver, places the view at x 600 and waits for the bar to be exposed, so that hover and click
 * events reach a mapped widget. hintLines reads text from every visible top-level window other
 * than the bar, which is where the hint shows up.
 */
#include "ui/views/tray/UpdateIndicatorView.h"
#include "core/features/updates/UpdaterService.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakePackageInstaller.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeSignatureVerifier.h"
#include "fakes/FakeUpdateTransport.h"
#include "fakes/FakeUpdateUserDriver.h"
#include "fakes/FakeUserDefaults.h"
#include "unit/core/updates/UpdateFeedFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UpdateIndicatorViewTest : public ::testing::Test {
protected:
    UpdateIndicatorViewTest()
    {
        // The driver is set before any check runs, so the "checking" step of a user check lands in
        // window.shown.
        service.updater().setUserDriver(&window);
        bar.setGeometry(0, 552, 800, 48);
        // The factory hands out pointers to the fixture's fakes. bar is declared after them and
        // owns the view through setParent, so bar is destroyed first and takes the view with it
        // while the fakes still exist.
        view = new UpdateIndicatorView(service, prefs, [this] {
            FlyoutEnvironment environment;
            environment.windowing = &windowing;
            environment.clickWatch = &clickWatch;
            return environment;
        });
        view->setParent(&bar);
        // The width comes from the view's own size hint. The height matches the bar's 48.
        view->setGeometry(QRect(QPoint(600, 0), QSize(view->sizeHint().width(), 48)));
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    QStringList hintLines() const
    {
        QStringList lines;
        // Labels are collected from any visible top-level widget except the bar, so the check does
        // not depend on which class the hint uses.
        for (const QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &bar)
                for (const QLabel* label : top->findChildren<QLabel*>())
                    lines.append(label->text());
        return lines;
    }

    FakeUserDefaults defaults;
    PreferencesStore prefs { defaults };
    FakeUpdateTransport transport;
    FakePackageInstaller installer;
    FakeUpdateUserDriver window;
    UpdaterService service { Updater::Services { transport, installer, prefs },
        Updater::Source { QUrl("https://updates.example.org/feed.json"), std::make_shared<FakeSignatureVerifier>(),
            QStringLiteral("2.0") } };
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    QWidget bar;
    UpdateIndicatorView* view = nullptr;
};

TEST_F(UpdateIndicatorViewTest, AShortRestShowsNoHintALongerOneDoes)
{
    view->handleHover(true);
    // A hover left after 300 ms must produce no hint, even 200 ms later.
    QTest::qWait(300);
    view->handleHover(false);
    QTest::qWait(200);
    EXPECT_FALSE(view->isHintShown());

    view->handleHover(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isHintShown(); }, 1'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hintLines().contains("Click to see what's new"); }, 1'000));
    EXPECT_TRUE(hintLines().contains("Update available"));
    // No version found yet: no version line.
    EXPECT_FALSE(hintLines().join('|').contains("Pellux "));
    view->handleHover(false);
    // Leaving hides a shown hint at once, with no wait.
    EXPECT_FALSE(view->isHintShown());
}

TEST_F(UpdateIndicatorViewTest, AClickClosesTheHintAndChecksForTheUser)
{
    view->handleHover(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isHintShown(); }, 1'000));
    // One click must hide the hint and start exactly one user check. That means one feed request,
    // the driver shown only the checking step, and the symbol listed below.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_FALSE(view->isHintShown());
    EXPECT_EQ(transport.feedRequests.size(), 1);
    EXPECT_EQ(window.shown, QStringList { "checking" });
    EXPECT_EQ(view->state().value("symbol").toString(), "arrow.down.circle.fill");
}

TEST_F(UpdateIndicatorViewTest, TheHintNamesTheVersionFound)
{
    service.updater().checkInBackground();
    // The fake transport answers the background check with a signed feed whose payload is 2.1. The
    // service must report 2.1 before the hover, so the hint can name it.
    emit transport.feedFetched(UpdateFeedFixture::signedFeed(UpdateFeedFixture::payload("2.1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.availableVersion() == "2.1"; }, 1'000));
    view->handleHover(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hintLines().contains("Pellux 2.1"); }, 1'000));
}

} // namespace
