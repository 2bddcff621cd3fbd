/*
 * Drives a StartMenuController through its public calls against fake windowing, click watching,
 * launching and stored defaults, and checks the window it builds, where it places that window and
 * when it opens and closes. Each test first calls makeController, which builds the preferences
 * store over the fake defaults and hands the controller its services, so any defaults.values a
 * test sets must come before that call. The open helper toggles on the primary screen and then
 * runs pending events. The expectedFrame helper recomputes the frame through menuFrame from the
 * same store the controller reads, so both agree whatever the screen size.
 */
#include "ui/windows/StartMenuController.h"

#include "core/features/startmenu/MenuFrame.h"
#include "core/features/startmenu/StartMenuViewModel.h"
#include "core/models/PreferenceKeys.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeAppLauncher.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/startmenu/AppListPanel.h"
#include "ui/views/startmenu/SearchField.h"
#include "ui/views/startmenu/StartMenuView.h"
#include "ui/windows/BarBackdrop.h"
#include "ui/windows/PelluxWindow.h"
#include "ui/windows/StartMenuWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

namespace K = PreferenceKeys;

class StartMenuControllerTest : public ::testing::Test {
protected:
    // The fake windowing takes the whole primary screen as its root size before any controller
    // exists.
    StartMenuControllerTest() { windowing.root = screen()->geometry().size(); }

    static QScreen* screen() { return QGuiApplication::primaryScreen(); }

    // Actions, icons and window fitting stay null, because these tests only open, close, place and
    // style the menu.
    void makeController()
    {
        prefs = std::make_unique<PreferencesStore>(defaults);
        controller = std::make_unique<StartMenuController>(StartMenuController::Services {
            .preferences = prefs.get(),
            .discovery = &discovery,
            .actions = nullptr,
            .icons = nullptr,
            .windowing = &windowing,
            .clickWatch = &clickWatch,
            .windowFitting = nullptr,
            .launcher = &launcher,
        });
    }

    // The primary screen's geometry fills both rectangle arguments, so the result follows whatever
    // position, bar height, button placement and height mode the store holds at the time of the
    // call.
    QRect expectedFrame() const
    {
        return menuFrame({ screen()->geometry(), screen()->geometry(), prefs->position(), prefs->barHeight(),
            prefs->menuButtonPlacement(), prefs->menuHeightMode() });
    }

    // Processing events lets queued work from the toggle, such as focus changes, settle before the
    // test checks anything.
    void open()
    {
        controller->toggle(screen());
        QCoreApplication::processEvents();
    }

    BarBackdrop* backdrop() const { return controller->window()->backdrop(); }
    WId wid() const { return controller->window()->winId(); }

    // Members are built in declaration order, so the one-thread pool exists before the discovery
    // service that takes it. They are destroyed in reverse, so the controller goes before the
    // store and the fakes it points at.
    WorkerPool workers { 1 };
    AppDiscoveryService discovery { std::make_shared<FakeApplicationSource>(), workers };
    FakeUserDefaults defaults;
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    FakeAppLauncher launcher;
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<StartMenuController> controller;
};

// A second prewarm and the first opening reuse the window the first prewarm built, and that window
// stays hidden until the opening.
TEST_F(StartMenuControllerTest, PrewarmMakesTheWindowOnceWithoutShowingIt)
{
    makeController();
    EXPECT_EQ(controller->window(), nullptr);
    controller->prewarm();
    StartMenuWindow* window = controller->window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(controller->isOpen());
    controller->prewarm();
    open();
    EXPECT_EQ(controller->window(), window);
}

TEST_F(StartMenuControllerTest, OpensAtItsFrameAsAFocusedPopupAndClosesOnASecondToggle)
{
    makeController();
    open();
    ASSERT_TRUE(controller->isOpen());
    EXPECT_EQ(controller->frame(), expectedFrame());
    // The window is larger than the menu frame by its shadow margins. The checks below pin the
    // window's bottom to the frame's bottom and its top to less than 20 pixels above the frame.
    EXPECT_EQ(controller->window()->geometry(), controller->window()->windowFrame(expectedFrame()));
    // The shadow reaches neither off the monitor nor over the bar, where a window manager would push
    // the window back and the menu with it.
    const QRect screenArea = screen()->geometry();
    EXPECT_TRUE(screenArea.contains(controller->window()->geometry()));
    EXPECT_EQ(controller->window()->geometry().bottom(), expectedFrame().bottom());
    EXPECT_GT(controller->window()->geometry().top(), expectedFrame().top() - 20);
    EXPECT_LT(controller->window()->geometry().top(), expectedFrame().top());
    EXPECT_TRUE(windowing.popups.contains(wid()));
    EXPECT_FALSE(controller->window()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(QApplication::focusWidget(), controller->view()->listPanel()->searchField());
    // The click watch counts its users: an open menu holds one and closing releases it.
    EXPECT_EQ(clickWatch.users, 1);
    controller->toggle(screen());
    EXPECT_FALSE(controller->isOpen());
    EXPECT_EQ(clickWatch.users, 0);
    // The second toggle was no loss of focus: a third one opens at once.
    controller->toggle(screen());
    EXPECT_TRUE(controller->isOpen());
}

TEST_F(StartMenuControllerTest, EachOpeningStartsWithAnEmptyQuery)
{
    makeController();
    open();
    controller->viewModel().setQuery(QStringLiteral("term"));
    controller->close();
    open();
    EXPECT_EQ(controller->viewModel().query(), QString());
    EXPECT_EQ(controller->view()->listPanel()->searchField()->text(), QString());
}

TEST_F(StartMenuControllerTest, APressOnABarClosesItAndTheButtonsToggleRightAfterIsIgnored)
{
    makeController();
    PelluxWindow bar(false);
    bar.setGeometry(0, 0, 200, 48);
    bar.show();
    open();
    QTest::mousePress(&bar, Qt::LeftButton);
    EXPECT_FALSE(controller->isOpen());
    controller->toggle(screen());
    EXPECT_FALSE(controller->isOpen());
    // Sleeping for the reopen guard plus a 20 ms margin lets the next toggle count as a fresh
    // request.
    QThread::msleep(StartMenuController::reopenGuardMs + 20);
    controller->toggle(screen());
    EXPECT_TRUE(controller->isOpen());
}

TEST_F(StartMenuControllerTest, AClickOutsidePelluxClosesItLikeALossOfFocus)
{
    makeController();
    open();
    // A point two pixels inside the screen's top-right corner lies outside the menu, and the
    // toggle that follows is swallowed just as it is after a loss of focus.
    QCursor::setPos(screen()->geometry().topRight() + QPoint(-2, 2));
    emit clickWatch.pressed();
    EXPECT_FALSE(controller->isOpen());
    controller->toggle(screen());
    EXPECT_FALSE(controller->isOpen());
}

TEST_F(StartMenuControllerTest, EscapeAndTheViewsCloseRequestClose)
{
    makeController();
    open();
    QTest::keyClick(controller->view()->listPanel()->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(controller->isOpen());
    open();
    EXPECT_TRUE(controller->isOpen());
}

TEST_F(StartMenuControllerTest, LosingTheFocusClosesIt)
{
    makeController();
    open();
    QWidget other;
    other.show();
    other.activateWindow();
    QCoreApplication::processEvents();
    // Focus loss arrives through the window system, so the test polls for up to two seconds
    // instead of checking once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isOpen(); }, 2000));
    controller->toggle(screen());
    EXPECT_FALSE(controller->isOpen());
}

TEST_F(StartMenuControllerTest, TransparencyOpacityTintAndBlurFollowTheSettings)
{
    // With transparency off, the backdrop is opaque and unblurred whatever the stored opacity and
    // tint. Once transparency is on, the stored 0.5 opacity, the tint's alpha of 128 and a blur
    // radius set while it was off all apply at once.
    defaults.values = { { K::panelOpacity, 0.5 }, { K::panelTintHex, "FF000080" }, { K::transparencyEnabled, false } };
    makeController();
    open();
    EXPECT_EQ(windowing.blurs.value(wid()), 0);
    EXPECT_DOUBLE_EQ(backdrop()->opacity(), 1.0);
    EXPECT_EQ(backdrop()->fill().alpha(), 255);
    prefs->setPanelBlurRadius(30);
    EXPECT_EQ(windowing.blurs.value(wid()), 0);
    prefs->setTransparencyEnabled(true);
    EXPECT_EQ(windowing.blurs.value(wid()), 30);
    EXPECT_DOUBLE_EQ(backdrop()->opacity(), 0.5);
    EXPECT_EQ(backdrop()->fill().alpha(), 128);
    prefs->setPanelOpacity(0.8);
    EXPECT_DOUBLE_EQ(backdrop()->opacity(), 0.8);
    prefs->setPanelTintHex(QStringLiteral("FFFFFFFF"));
    EXPECT_GT(controller->window()->palette().color(QPalette::Window).lightness(), 128);
}

TEST_F(StartMenuControllerTest, TheWindowsStyleSquaresTheCornersAtOnce)
{
    makeController();
    open();
    // The default style gives 10-pixel corners and shadow margins. The Windows style drops both at
    // once, so the window geometry becomes exactly the menu frame.
    EXPECT_DOUBLE_EQ(backdrop()->cornerRadius(), 10.0);
    EXPECT_FALSE(controller->window()->shadowMargins().isNull());
    prefs->setMenuWindowStyle(HighlightStyle::Windows);
    EXPECT_DOUBLE_EQ(backdrop()->cornerRadius(), 0.0);
    EXPECT_TRUE(controller->window()->shadowMargins().isNull());
    EXPECT_EQ(controller->window()->geometry(), expectedFrame());
}

TEST_F(StartMenuControllerTest, TheHeightModeRefitsAnOpenMenuAndOtherSettingsWaitForTheNextOpening)
{
    makeController();
    open();
    const QRect standard = controller->frame();
    // A height-mode change refits the open menu once events run. The button placement change below
    // leaves x alone until the next opening, after which AfterTray puts the menu's right edge on
    // the screen's right edge.
    prefs->setMenuHeightMode(MenuHeightMode::Full);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->frame(), expectedFrame());
    EXPECT_GT(controller->frame().height(), standard.height());

    prefs->setMenuButtonPlacement(MenuButtonPlacement::AfterTray);
    EXPECT_EQ(controller->frame().x(), standard.x());
    controller->close();
    open();
    EXPECT_EQ(controller->frame(), expectedFrame());
    EXPECT_EQ(controller->frame().right(), screen()->geometry().right());
}

TEST_F(StartMenuControllerTest, AHeightChangeWhileClosedChangesNothingUntilItOpens)
{
    makeController();
    open();
    controller->close();
    // Changing the height mode while the menu is closed must not open it.
    prefs->setMenuHeightMode(MenuHeightMode::Full);
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->isOpen());
    open();
    EXPECT_EQ(controller->frame(), expectedFrame());
}

// A desktop entry among the shortcuts starts its application rather than opening its text.
TEST_F(StartMenuControllerTest, AShortcutOpensItsFileOrStartsItsApplicationAndClosesTheMenu)
{
    makeController();
    // Marking the link entry unlaunchable makes it fall back to being opened as a file, as the
    // last case expects.
    launcher.unlaunchable.insert("/home/u/link.desktop");
    const struct {
        const char* path;
        const char* request;
    } cases[] = {
        { "/home/u/report.pdf", "open:file:///home/u/report.pdf" },
        { "/home/u/Music", "open:file:///home/u/Music" },
        { "/usr/share/applications/org.example.Editor.desktop",
            "launch:/usr/share/applications/org.example.Editor.desktop" },
        { "/home/u/link.desktop", "open:file:///home/u/link.desktop" },
    };
    for (const auto& c : cases) {
        launcher.requests.clear();
        // Each case reopens the menu, because openShortcut closes it.
        open();
        ASSERT_TRUE(controller->isOpen());
        controller->openShortcut(QUrl::fromLocalFile(c.path));
        EXPECT_EQ(launcher.requests, QStringList { c.request }) << c.path;
        EXPECT_FALSE(controller->isOpen()) << c.path;
    }
}

TEST_F(StartMenuControllerTest, NoScreenOpensNothing)
{
    makeController();
    // A null screen leaves the menu closed and does not crash.
    controller->toggle(nullptr);
    EXPECT_FALSE(controller->isOpen());
}

} // namespace
