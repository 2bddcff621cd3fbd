/*
 * Drives OnboardingView through its three pages, using a fake permission source and a fake panel
 * toggle. It checks each page's title and visible buttons, and how Return, keypad Enter, Skip and
 * Back move between pages or finish. It also checks that the accessibility status follows the
 * permission, and that the panel button acts without leaving its page. Harness builds, shows and
 * activates a view so simulated key presses reach the focused widget, and `finished` counts how
 * often the view's finish callback runs.
 */
#include "ui/views/onboarding/OnboardingView.h"
#include "core/services/PermissionsService.h"
#include "fakes/FakeDockToggle.h"
#include "fakes/FakePrivacyPermissions.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Harness {
    // Members are initialised in declaration order (source, dockToggle, permissions, view), so the
    // service exists before the view that takes it.
    Harness()
        : permissions(source)
        , view(permissions, dockToggle, [this] { ++finished; })
    {
        view.show();
        view.activateWindow();
        // Without an active window QApplication::focusWidget() could be null and press() would
        // have no target.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // As the keyboard does: to the widget that holds the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Returns nullptr when no button has that object name; visibleButtons() dereferences the
    // result, so all four buttons must exist on every page.
    QPushButton* button(const char* name) const { return view.findChild<QPushButton*>(QLatin1String(name)); }
    QStringList visibleButtons() const
    {
        QStringList names;
        for (const char* name : { "back", "skip", "next", "getStarted" })
            if (button(name)->isVisible())
                names.append(QLatin1String(name));
        return names;
    }
    QLabel* label(const char* name) const
    {
        // Several labels may share an object name across pages; this returns the first visible
        // one, or nullptr when none is visible.
        for (QLabel* label : view.findChildren<QLabel*>(QLatin1String(name)))
            if (label->isVisible())
                return label;
        return nullptr;
    }
    QString title() const { return label("title")->text(); }

    std::shared_ptr<FakePrivacyPermissions> source = std::make_shared<FakePrivacyPermissions>();
    FakeDockToggle dockToggle;
    PermissionsService permissions;
    OnboardingView view;
    int finished = 0;
};

TEST(OnboardingView, ThreePagesWithTheirButtons)
{
    struct Page {
        const char* title;
        QStringList buttons;
    };
    const Page pages[] = {
        { "Welcome to Pellux", { "skip", "next" } },
        { "Accessibility", { "back", "next" } },
        { "Hide the system panel", { "back", "getStarted" } },
    };
    Harness h;
    // Walks every step up to lastStep, indexing `pages`, so lastStep must be 2 for this
    // three-entry table.
    for (int step = 0; step <= OnboardingView::lastStep; ++step) {
        EXPECT_EQ(h.view.step(), step);
        EXPECT_EQ(h.title(), QLatin1String(pages[step].title)) << step;
        EXPECT_EQ(h.visibleButtons(), pages[step].buttons) << step;
        if (step < OnboardingView::lastStep)
            h.button("next")->click();
    }
    // From the last page, Back returns to step 1 without finishing.
    h.button("back")->click();
    EXPECT_EQ(h.view.step(), 1);
    EXPECT_EQ(h.finished, 0);
}

TEST(OnboardingView, ReturnGoesOnAndFinishesOnTheLastPage)
{
    Harness h;
    h.press(Qt::Key_Return);
    EXPECT_EQ(h.view.step(), 1);
    h.press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(h.view.step(), 2);
    EXPECT_EQ(h.finished, 0);
    h.press(Qt::Key_Return);
    EXPECT_EQ(h.finished, 1);
}

// Where the desktop lets a focused button take Return (GNOME, Xfce), a focused Skip ended the
// onboarding on the first Return.
TEST(OnboardingView, ThePagesPrimaryButtonHoldsTheFocusAndReturnPressesItWhateverHasTheFocus)
{
    struct Case {
        int step;
        const char* focused; // none: where the page put it
        int stepAfter;
        int finished;
    };
    // Each row gives the starting step, the button focused before Return (null keeps the page's
    // own choice), and the step and finish count expected afterwards.
    const Case cases[] = {
        { 0, nullptr, 1, 0 },
        { 0, "skip", 1, 0 },
        { 1, nullptr, 2, 0 },
        { 1, "back", 2, 0 },
        { 1, "grantAccessibility", 2, 0 },
        { 2, nullptr, 2, 1 },
        { 2, "hideDock", 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << (c.focused ? c.focused : "-"));
        Harness h;
        h.view.setStep(c.step);
        // On entering a page the view itself gives focus to its primary button: next on the first
        // two pages, getStarted on the last.
        EXPECT_EQ(QApplication::focusWidget(), h.button(c.step < OnboardingView::lastStep ? "next" : "getStarted"));
        if (c.focused)
            h.button(c.focused)->setFocus();
        h.press(Qt::Key_Return);
        EXPECT_EQ(h.view.step(), c.stepAfter);
        EXPECT_EQ(h.finished, c.finished);
        // Return never reaches hideDock, even when that button holds the focus.
        EXPECT_TRUE(h.dockToggle.calls.isEmpty());
    }
    // A fresh harness checks that going forward and back again puts the focus back on next.
    Harness h;
    h.button("next")->click();
    h.button("back")->click();
    EXPECT_EQ(QApplication::focusWidget(), h.button("next")) << "and after going back";
}

TEST(OnboardingView, SkipFinishesFromTheFirstPage)
{
    Harness h;
    h.button("skip")->click();
    EXPECT_EQ(h.finished, 1);
}

TEST(OnboardingView, TheAccessibilityStatusFollowsThePermission)
{
    Harness h;
    h.view.setStep(1);
    EXPECT_EQ(h.label("accessibilityStatus")->text(), QStringLiteral("Not granted"));
    // The permission is polled while the accessibility page is shown, and polling stops once the
    // view is hidden.
    EXPECT_TRUE(h.permissions.isPolling());
    h.source->accessibility = true;
    // The fake's new value reaches the label only after the service refreshes.
    h.permissions.refresh();
    EXPECT_EQ(h.label("accessibilityStatus")->text(), QStringLiteral("Granted"));
    h.view.hide();
    EXPECT_FALSE(h.permissions.isPolling());
}

TEST(OnboardingView, ThePanelButtonHidesThePanelAndStaysOnItsPage)
{
    Harness h;
    h.view.setStep(2);
    h.button("hideDock")->click();
    EXPECT_EQ(h.dockToggle.calls, QStringList { "hide" });
    EXPECT_EQ(h.view.step(), 2);
    EXPECT_EQ(h.finished, 0);
    // Returns nullptr because no visible label carries that name when the desktop is known.
    EXPECT_EQ(h.label("dockUnavailable"), nullptr);
}

TEST(OnboardingView, OnAnUnknownDesktopThePanelButtonIsOffAndSaysWhy)
{
    // Built by hand rather than through Harness, so the toggle can be marked unknown before the
    // view is constructed.
    auto source = std::make_shared<FakePrivacyPermissions>();
    PermissionsService permissions(source);
    FakeDockToggle dockToggle;
    dockToggle.known = false;
    dockToggle.desktop = QStringLiteral("openbox");
    OnboardingView view(permissions, dockToggle, [] {});
    view.show();
    view.setStep(2);
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("hideDock"))->isEnabled());
    const auto* why = view.findChild<QLabel*>(QStringLiteral("dockUnavailable"));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    // The explanation names the desktop reported by the toggle.
    EXPECT_TRUE(why->text().contains(QStringLiteral("openbox")));
}

} // namespace
