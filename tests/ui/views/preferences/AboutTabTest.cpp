/*
 * Checks the About tab's system panel button. Its label comes from the toggle's hidden state when
 * the tab is built, and each click calls hide or restore and flips the label. A change made
 * straight through the toggle shows only in a tab built afterwards. A desktop the toggle does not
 * know gets an explanatory label and no button.
 */
#include "ui/views/preferences/AboutTab.h"
#include "fakes/FakeDockToggle.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QPushButton* dockButton(const AboutTab& tab)
{
    return tab.findChild<QPushButton*>(QStringLiteral("dockToggle"));
}

// Strips '&' mnemonic markers so the text compares with plain strings.
QString shown(const QPushButton* button)
{
    return button->text().remove(QLatin1Char('&'));
}

TEST(AboutTab, ThePanelButtonFlipsBetweenHideAndRestore)
{
    // Runs the whole sequence from both starting states.
    for (const bool hiddenAtStart : { false, true }) {
        FakeDockToggle dockToggle;
        dockToggle.hidden = hiddenAtStart;
        AboutTab tab(QStringLiteral("1.0 (1)"), nullptr, &dockToggle);
        QPushButton* button = dockButton(tab);
        ASSERT_NE(button, nullptr);
        const QString hide = QStringLiteral("Hide system panel");
        const QString restore = QStringLiteral("Restore system panel");
        EXPECT_EQ(shown(button), hiddenAtStart ? restore : hide);
        button->click();
        EXPECT_EQ(shown(button), hiddenAtStart ? hide : restore);
        button->click();
        EXPECT_EQ(shown(button), hiddenAtStart ? restore : hide);
        // Two clicks record two calls in order: starting shown gives hide then restore, and
        // starting hidden gives restore then hide.
        const QStringList expected
            = hiddenAtStart ? QStringList { "restore", "hide" } : QStringList { "hide", "restore" };
        EXPECT_EQ(dockToggle.calls, expected);
    }
}

// The view keeps its own idea: a change made elsewhere shows when the view is made again.
TEST(AboutTab, AChangeMadeElsewhereShowsInTheNextView)
{
    FakeDockToggle dockToggle;
    AboutTab first(QStringLiteral("1.0 (1)"), nullptr, &dockToggle);
    // The first tab is not told about this, so its label stays as built.
    dockToggle.hideDock();
    EXPECT_EQ(shown(dockButton(first)), QStringLiteral("Hide system panel"));
    AboutTab second(QStringLiteral("1.0 (1)"), nullptr, &dockToggle);
    EXPECT_EQ(shown(dockButton(second)), QStringLiteral("Restore system panel"));
}

TEST(AboutTab, AnUnknownDesktopGetsAMessageInsteadOfTheButton)
{
    FakeDockToggle dockToggle;
    dockToggle.known = false;
    dockToggle.desktop.clear();
    AboutTab tab(QStringLiteral("1.0 (1)"), nullptr, &dockToggle);
    EXPECT_EQ(dockButton(tab), nullptr);
    const auto* message = tab.findChild<QLabel*>(QStringLiteral("dockUnavailable"));
    ASSERT_NE(message, nullptr);
    // An empty desktop name is shown as "(unnamed)".
    EXPECT_EQ(message->text(), QStringLiteral("Pellux does not know how to hide the panel of this desktop (unnamed)."));
}

} // namespace
