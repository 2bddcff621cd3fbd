/*
 * Checks that SettingsWindowController creates its settings window on the first showSettings and
 * reuses that one window afterwards. It restores the window when minimised and shows it again
 * after a close. The fake windowing's ownWindows list grows on the first show and again after a
 * close, but not when the window is only restored from minimised.
 */
#include "ui/windows/SettingsWindowController.h"
#include "core/features/hotkeys/StoredHotkeys.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeHotkeyGrabbing.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/preferences/PreferencesView.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(SettingsWindowController, EveryRequestShowsTheOneSettingsWindow)
{
    FakeUserDefaults defaults;
    PreferencesStore preferences(defaults);
    FakeHotkeyGrabbing grabs;
    StoredHotkeys hotkeys(preferences, grabs);
    FakePanelWindowing windowing;
    SettingsWindowController controller(
        { .preferences = &preferences, .hotkeys = &hotkeys, .version = QStringLiteral("1.0 (1)") }, windowing);
    EXPECT_EQ(controller.window(), nullptr) << "made at the first request";

    controller.showSettings();
    QWidget* window = controller.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "Pellux Settings");
    EXPECT_TRUE(window->findChild<PreferencesView*>());
    EXPECT_EQ(windowing.ownWindows, QList<WId> { window->winId() }) << "kept off task lists before it is shown";

    // Asking again must unminimise the same window rather than make a new one.
    window->showMinimized();
    controller.showSettings();
    EXPECT_EQ(controller.window(), window);
    EXPECT_FALSE(window->isMinimized());

    // Closing only hides the window, so the same object comes back on the next request.
    window->close();
    EXPECT_FALSE(window->isVisible());
    controller.showSettings();
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(windowing.ownWindows, (QList<WId> { window->winId(), window->winId() }))
        << "kept off them again: the window manager forgets a closed window's states";
}

} // namespace
