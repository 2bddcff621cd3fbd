/*
 * Drives FlyoutController directly against a frameless bar laid along the bottom of the primary
 * screen, while fake windowing and click watching record what the panel asks of the platform. The
 * fixture's show() hands over a SizedContent whose size hint the test controls, records the
 * panel's first frame and opacity, then pumps the event loop once so the monitors start. settles()
 * polls until the content frame and opacity reach their end state. The tests cover placement and
 * animation, refused shows, close and reopen, content teardown, key and pointer dismissal, style
 * updates, shadow versus outline, and refitting.
 */
#include "ui/views/flyout/FlyoutController.h"
#include "core/models/FlyoutStyle.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakePanelWindowing.h"
#include "ui/views/flyout/FlyoutPanel.h"
#include "ui/windows/BarBackdrop.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Content whose preferred size the test decides, as a real view's would follow its data.
class SizedContent : public QWidget {
public:
    explicit SizedContent(QSize hint)
        : m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    // updateGeometry tells whatever lays this widget out that the hint changed; without it a new
    // hint would go unnoticed and the panel would never refit.
    void setHint(QSize hint)
    {
        m_hint = hint;
        updateGeometry();
    }

private:
    QSize m_hint;
};

constexpr int barThickness = 48;
const QSize contentSize(200, 120);

class FlyoutControllerTest : public ::testing::Test {
protected:
    FlyoutControllerTest()
    {
        bar.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // QRect::bottom() is top + height - 1, so the +1 puts the bar flush with the screen's
        // lower edge. For a screen spanning y 0 to 1079, the bar's y is 1080 - 48 = 1032.
        bar.setGeometry(screen.x(), screen.bottom() + 1 - barThickness, screen.width(), barThickness);
        anchor = new QWidget(&bar);
        anchor->setGeometry(100, 4, 40, 40);
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
        environment.windowing = &windowing;
        environment.clickWatch = &clickWatch;
        environment.screenArea = screen;
        // Twenty is the blur the tests later expect the fake windowing to receive.
        environment.style.blurRadius = 20;
    }

    // The controller, and any panel it holds, is destroyed here, before any member, while the bar,
    // anchor and fakes it was given still exist.
    ~FlyoutControllerTest() override { controller.reset(); }

    bool show(FlyoutOptions options = {}, QSize size = contentSize)
    {
        auto made = std::make_unique<SizedContent>(size);
        content = made.get();
        // The dismissal callback is set before each show. It counts only dismissals, not calls to
        // close(), as the close test checks.
        controller->setOnDismiss([this] { ++dismissals; });
        const bool shown = controller->show(std::move(made), anchor, environment, options);
        // The start frame and opacity are taken right after show, before any animation step runs,
        // and only when the show was accepted.
        if (shown) {
            startFrame = onScreen(controller->panel());
            startOpacity = controller->panel()->windowOpacity();
        }
        // The monitors start on the next turn of the event loop.
        QCoreApplication::processEvents();
        return shown;
    }

    // The frame the flyout settles at for content of `size` against the test's anchor.
    QRect settledFrame(QSize size = contentSize) const
    {
        // The content is centred on the anchor (x 100, width 40) and sits 1 px above the bar. For
        // 200 x 120 content, x = 100 + (40 - 200) / 2 = 20 and y = bar.y() - 121. The integer
        // division drops half pixels on odd differences.
        return { 100 + (40 - size.width()) / 2, bar.y() - 1 - size.height(), size.width(), size.height() };
    }

    // Where the content shows on the screen: the window less the shadow around it.
    static QRect onScreen(const FlyoutPanel* panel) { return panel->geometry().marginsRemoved(panel->shadowMargins()); }

    static bool settles(FlyoutPanel* panel, const QRect& frame)
    {
        // The opacity is compared exactly with 1.0, so the fade must finish at full opacity, not
        // near it.
        return QTest::qWaitFor([&] { return onScreen(panel) == frame && panel->windowOpacity() == 1.0; }, 2000);
    }

    bool waitForClose() const
    {
        // A panel counts as closed when it is gone or merely hidden.
        return QTest::qWaitFor([this] { return !controller->panel() || !controller->panel()->isVisible(); }, 2000);
    }

    // Somewhere on the screen that no window of the test covers.
    QPoint emptySpot() const { return { screen.right() - 5, screen.top() + 5 }; }

    // Declared first, so it is initialised before the constructor body reads it to place the bar.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    FlyoutEnvironment environment;
    QWidget bar;
    QWidget* anchor = nullptr;
    SizedContent* content = nullptr;
    // Each test may replace this to start from a controller that has never shown.
    std::unique_ptr<FlyoutController> controller = std::make_unique<FlyoutController>();
    int dismissals = 0;
    QRect startFrame;
    // A value of -1 marks that no show has been recorded yet.
    double startOpacity = -1;
};

TEST_F(FlyoutControllerTest, SlidesInAboveTheAnchorOrOnlyFadesWithReducedMotion)
{
    for (const bool reduceMotion : { false, true }) {
        SCOPED_TRACE(reduceMotion ? "reduced motion" : "full motion");
        // A new controller each pass drops the previous pass's panel.
        controller = std::make_unique<FlyoutController>();
        environment.reduceMotion = reduceMotion;
        ASSERT_TRUE(show());
        FlyoutPanel* panel = controller->panel();
        // With full motion the flyout starts 12 px lower and slides up; with reduced motion it
        // starts in place. Either way it starts at opacity 0 and fades in.
        const QRect start = reduceMotion ? settledFrame() : settledFrame().translated(0, 12);
        EXPECT_EQ(startFrame, start);
        EXPECT_EQ(startOpacity, 0.0);
        EXPECT_TRUE(settles(panel, settledFrame()));
        // The panel is registered as a popup and given the environment's blur, both recorded under
        // its window id.
        EXPECT_TRUE(windowing.popups.contains(panel->winId()));
        EXPECT_EQ(windowing.blurs.value(panel->winId()), 20);
    }
}

TEST_F(FlyoutControllerTest, IgnoresASecondShowAndAnAnchorOffScreen)
{
    ASSERT_TRUE(show());
    FlyoutPanel* first = controller->panel();
    // A second show while open is refused and keeps the same panel.
    EXPECT_FALSE(show());
    EXPECT_EQ(controller->panel(), first);

    controller->close();
    anchor->hide();
    // After close, a hidden anchor makes show fail and leaves nothing shown.
    EXPECT_FALSE(show());
    EXPECT_FALSE(controller->isShown());
}

TEST_F(FlyoutControllerTest, CloseFadesOutButAQuickReopenStaysVisible)
{
    ASSERT_TRUE(show());
    controller->close();
    EXPECT_TRUE(waitForClose());
    // Closing through close() is not a dismissal, so the callback never ran.
    EXPECT_EQ(dismissals, 0);

    ASSERT_TRUE(show());
    // Settling first makes the close start from full opacity. The reopen during the fade must then
    // win, and the wait gives any leftover fade time to run.
    ASSERT_TRUE(settles(controller->panel(), settledFrame()));
    controller->close();
    ASSERT_TRUE(show());
    FlyoutPanel* reopened = controller->panel();
    QTest::qWait(300);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(reopened->windowOpacity(), 1.0);
}

// Content that keeps working unseen (the previews' refresh and captures) must not outlive the close.
TEST_F(FlyoutControllerTest, ClosedContentGoesWithItsPanel)
{
    ASSERT_TRUE(show());
    QPointer<QWidget> shown = content;
    QPointer<FlyoutPanel> panel = controller->panel();
    controller->close();
    // Both must end up deleted, not only hidden, and the controller forgets the panel.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown && !panel; }, 2000));
    EXPECT_EQ(controller->panel(), nullptr);
}

TEST_F(FlyoutControllerTest, EscapeDismissesOnlyAKeyTakingFlyout)
{
    for (const bool takesKey : { true, false }) {
        SCOPED_TRACE(takesKey ? "takes keys" : "no keys");
        controller = std::make_unique<FlyoutController>();
        dismissals = 0;
        ASSERT_TRUE(show({ takesKey, false }));
        FlyoutPanel* panel = controller->panel();
        // Qt's offscreen platform activates every window it shows: only the key-taking one is checked.
        if (takesKey) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel, 1000));
        }
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_EQ(controller->isShown(), !takesKey);
        EXPECT_EQ(dismissals, takesKey ? 1 : 0);
        // Only a flyout that takes no keys is shown without activation, which is why Escape cannot
        // reach it.
        EXPECT_EQ(panel->testAttribute(Qt::WA_ShowWithoutActivating), !takesKey);
    }
}

TEST_F(FlyoutControllerTest, APressDismissesUnlessInsideThePanelOrAnAnchorThatDecidesItself)
{
    // Each case sets whether a click on the anchor dismisses, where the press lands, and whether a
    // dismissal is expected.
    const struct {
        const char* name;
        bool dismissOnAnchorClick;
        bool onAnchor;
        bool insidePanel;
        bool dismissed;
    } cases[] = {
        { "elsewhere on the bar", false, false, false, true },
        { "on the anchor, left to the anchor", false, true, false, false },
        { "on the anchor, which dismisses", true, true, false, true },
        { "inside the flyout", true, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller = std::make_unique<FlyoutController>();
        dismissals = 0;
        // The first option stays off so activation plays no part; the second is the case's anchor
        // setting.
        ASSERT_TRUE(show({ false, c.dismissOnAnchorClick }));
        // The points are picked to hit their target: (10, 10) is inside the content, (20, 20) is
        // inside the 40 x 40 anchor, and bar x 400 lies past the anchor's 100 to 140.
        if (c.insidePanel)
            QTest::mouseClick(content, Qt::LeftButton, {}, { 10, 10 });
        else if (c.onAnchor)
            QTest::mouseClick(anchor, Qt::LeftButton, {}, { 20, 20 });
        else
            QTest::mouseClick(&bar, Qt::LeftButton, {}, { 400, 20 });
        EXPECT_EQ(controller->isShown(), !c.dismissed);
        EXPECT_EQ(dismissals, c.dismissed ? 1 : 0);
    }
}

TEST_F(FlyoutControllerTest, APressInAnotherApplicationDismissesButNotOneOnOurOwnWindows)
{
    ASSERT_TRUE(show({ false, false }));
    // The global click watch runs only while the flyout is open, and it stops after a dismissal.
    EXPECT_TRUE(clickWatch.isRunning());

    // The fake signal carries no position, so the cursor is moved first. A press over the bar is
    // one on the application's own window and keeps the flyout.
    QCursor::setPos(bar.mapToGlobal(QPoint(400, 20)));
    emit clickWatch.pressed();
    EXPECT_TRUE(controller->isShown());

    // The screen's top right corner lies above the flyout and far from the bar, so nothing of the
    // test covers it.
    QCursor::setPos(emptySpot());
    emit clickWatch.pressed();
    EXPECT_FALSE(controller->isShown());
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(clickWatch.isRunning());
}

TEST_F(FlyoutControllerTest, AStyleChangeWhileOpenReachesThePanel)
{
    ASSERT_TRUE(show());
    FlyoutPanel* panel = controller->panel();
    // The default style rounds the corners to 10.
    EXPECT_EQ(panel->backdrop()->cornerRadius(), 10.0);

    FlyoutStyle square;
    square.isSquare = true;
    square.blurRadius = 31.5;
    square.tintHex = "#102030ff";
    controller->update(square);
    EXPECT_EQ(panel->backdrop()->cornerRadius(), 0.0);
    // A blur radius of 31.5 reaches the windowing as the whole number 31.
    EXPECT_EQ(windowing.blurs.value(panel->winId()), 31);
    EXPECT_EQ(panel->backdrop()->fill(), QColor(0x10, 0x20, 0x30));
    // A dark tint gives the content light text.
    EXPECT_GT(panel->palette().color(QPalette::WindowText).lightnessF(), 0.5);

    // After close(), an update no longer reaches the closing panel, so it keeps the square corners
    // it was last given.
    controller->close();
    FlyoutStyle later;
    controller->update(later);
    EXPECT_EQ(panel->backdrop()->cornerRadius(), 0.0);
}

// A compositor lets the window reach past the content for a soft shadow, which the pointer passes;
// without one, an outline parts the flyout from the windows beneath.
TEST_F(FlyoutControllerTest, RoundedFlyoutsStandOutFromWhatIsBeneath)
{
    for (const bool compositing : { true, false }) {
        SCOPED_TRACE(compositing ? "compositing" : "no compositor");
        controller = std::make_unique<FlyoutController>();
        // The fake reports compositing on or off before the panel is built, and the panel picks
        // shadow or outline from it.
        windowing.compositing = compositing;
        ASSERT_TRUE(show());
        FlyoutPanel* panel = controller->panel();
        ASSERT_TRUE(settles(panel, settledFrame()));
        // A shadow margin exists only with compositing, and an outline only without it.
        EXPECT_EQ(panel->shadowMargins().isNull(), !compositing);
        EXPECT_EQ(panel->backdrop()->isOutlined(), !compositing);
        if (compositing) {
            EXPECT_GT(panel->geometry().height(), settledFrame().height());
            const qreal scale = panel->devicePixelRatioF();
            // The input region is in device pixels. It covers only the content frame scaled by the
            // pixel ratio, so presses on the shadow pass through. A frame at (16, 16, 200, 120) at
            // ratio 2 becomes (32, 32, 400, 240).
            EXPECT_EQ(windowing.inputRegions.value(panel->winId()),
                QRect((QPointF(panel->contentFrame().topLeft()) * scale).toPoint(),
                    (QSizeF(panel->contentFrame().size()) * scale).toSize()));
        }

        FlyoutStyle square;
        square.isSquare = true;
        // A square style drops both the shadow and the outline, whatever the compositing, so the
        // window shrinks to the content frame itself.
        controller->update(square);
        EXPECT_TRUE(panel->shadowMargins().isNull());
        EXPECT_FALSE(panel->backdrop()->isOutlined());
        EXPECT_TRUE(settles(panel, settledFrame()));
        EXPECT_EQ(panel->geometry(), settledFrame());
    }
}

TEST_F(FlyoutControllerTest, RefitsToGrowingContentOnTheNextTurnAndIgnoresAnEmptySize)
{
    ASSERT_TRUE(show());
    FlyoutPanel* panel = controller->panel();
    ASSERT_TRUE(settles(panel, settledFrame()));

    const QSize taller(200, 300);
    content->setHint(taller);
    // The refit does not happen in the same call as the new hint; it comes on a later turn, so the
    // frame is unchanged for now.
    EXPECT_EQ(onScreen(panel), settledFrame());
    // At 300 high the settled frame's top moves up by 180 while its x stays at 20.
    EXPECT_TRUE(settles(panel, settledFrame(taller)));

    content->setHint(QSize(0, 0));
    // An empty hint is ignored, and the wait shows that no late refit applies it.
    QTest::qWait(250);
    EXPECT_EQ(onScreen(panel), settledFrame(taller));
}

TEST_F(FlyoutControllerTest, SwappedContentIsFittedToo)
{
    ASSERT_TRUE(show());
    const QSize wider(160, 80);
    // Swapped content is fitted the same way. At 160 wide it centres at x = 100 + (40 - 160) / 2 =
    // 40.
    controller->update(environment.style, std::make_unique<SizedContent>(wider));
    EXPECT_TRUE(settles(controller->panel(), settledFrame(wider)));
}

} // namespace
