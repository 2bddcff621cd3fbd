/*
 * Checks DockCommands::forDesktop, which turns a current-desktop string into the shell commands
 * that hide, restore and reposition that desktop's own panels or dock. The XFCE lists and the
 * GNOME dock-position commands are compared whole. For gsettings desktops, every key the hide list
 * sets must also be reset by the restore list. The LXQt and KDE D-Bus calls must target the
 * session bus and wait for a reply. Unknown desktops get empty lists.
 */
#include "core/features/dock/DockCommands.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Returns the program of the first hide command, or an empty string when there is none, so one
// table column covers both known and unknown desktops.
QString programOf(const DockCommands& commands)
{
    return commands.hideCommands.isEmpty() ? QString() : commands.hideCommands.first().launchPath;
}

TEST(DockCommands, PicksTheListsOfTheFirstDesktopItKnows)
{
    struct Case {
        const char* currentDesktop;
        const char* program; // of the first hide command; empty for none
    };
    // The expected results show the value being split on ':', with the first known entry winning
    // ("Unknown:XFCE" gives XFCE). Case is ignored ("mate"), surrounding spaces are ignored, and
    // "GNOME-Flashback:GNOME" still matches through GNOME. "openbox", "X-Cinnamon", an empty
    // string and bare separators give nothing.
    const Case cases[] = {
        { "XFCE", "xfconf-query" },
        { "ubuntu:GNOME", "gsettings" },
        { "GNOME-Flashback:GNOME", "gsettings" },
        { "MATE", "gsettings" },
        { "mate", "gsettings" },
        { "LXQt", "dbus-send" },
        { "KDE", "dbus-send" },
        { "Unknown:XFCE", "xfconf-query" },
        { " XFCE ", "xfconf-query" },
        { "openbox", "" },
        { "X-Cinnamon", "" },
        { "", "" },
        { ":::", "" },
    };
    for (const Case& c : cases) {
        const DockCommands commands = DockCommands::forDesktop(QLatin1String(c.currentDesktop));
        EXPECT_EQ(programOf(commands), QLatin1String(c.program)) << c.currentDesktop;
        // isEmpty must be true exactly when there is no hide program.
        EXPECT_EQ(commands.isEmpty(), QLatin1String(c.program).isEmpty()) << c.currentDesktop;
        // For an unknown desktop the restore and sync lists must be empty too, so nothing at all
        // runs.
        if (commands.isEmpty()) {
            EXPECT_TRUE(commands.restoreCommands.isEmpty()) << c.currentDesktop;
            EXPECT_TRUE(commands.syncCommands(QStringLiteral("left")).isEmpty()) << c.currentDesktop;
        }
    }
}

TEST(DockCommands, XfceAlwaysHidesBothDefaultPanelsAndResetsThem)
{
    const DockCommands xfce = DockCommands::forDesktop(QStringLiteral("XFCE"));
    // The same autohide setting is written to both panel-1 and panel-2, as a typed uint.
    const QList<ShellCommand> hide {
        { "xfconf-query",
            { "-c", "xfce4-panel", "-p", "/panels/panel-1/autohide-behavior", "-n", "-t", "uint", "-s", "2" } },
        { "xfconf-query",
            { "-c", "xfce4-panel", "-p", "/panels/panel-2/autohide-behavior", "-n", "-t", "uint", "-s", "2" } },
    };
    // "-r" resets each property, so restoring returns both panels to their defaults instead of
    // writing a chosen value.
    const QList<ShellCommand> restore {
        { "xfconf-query", { "-c", "xfce4-panel", "-p", "/panels/panel-1/autohide-behavior", "-r" } },
        { "xfconf-query", { "-c", "xfce4-panel", "-p", "/panels/panel-2/autohide-behavior", "-r" } },
    };
    EXPECT_EQ(xfce.hideCommands, hide);
    EXPECT_EQ(xfce.restoreCommands, restore);
    // XFCE has no sync step, so the bar's orientation changes nothing there.
    EXPECT_TRUE(xfce.syncCommands(QStringLiteral("left")).isEmpty());
}

// Restoring goes back to the desktop's defaults: every key a gsettings list sets, it resets.
TEST(DockCommands, GsettingsRestoreResetsEveryKeyHidingSets)
{
    // The bare names "GNOME" and "MATE", with no vendor prefix, must map as well.
    for (const char* desktop : { "GNOME", "MATE" }) {
        const DockCommands commands = DockCommands::forDesktop(QLatin1String(desktop));
        QList<QStringList> reset;
        for (const ShellCommand& command : commands.restoreCommands) {
            ASSERT_EQ(command.launchPath, QLatin1String("gsettings")) << desktop;
            // Every restore command has the form "reset schema key", which is exactly three
            // arguments.
            ASSERT_EQ(command.arguments.size(), 3) << desktop;
            EXPECT_EQ(command.arguments[0], QLatin1String("reset")) << desktop;
            // Keeps the schema and key pair of each reset, for lookup below.
            reset.append(command.arguments.mid(1));
        }
        for (const ShellCommand& command : commands.hideCommands) {
            // Every hide command has the form "set schema key value"; mid(1, 2) takes its schema
            // and key to look up among the resets.
            ASSERT_EQ(command.arguments.size(), 4) << desktop;
            EXPECT_EQ(command.arguments[0], QLatin1String("set")) << desktop;
            EXPECT_TRUE(reset.contains(command.arguments.mid(1, 2)))
                << desktop << " " << qPrintable(command.commandLine());
        }
    }
}

TEST(DockCommands, GnomeDockFollowsTheBarToItsEdgeAndBackToItsDefault)
{
    const DockCommands gnome = DockCommands::forDesktop(QStringLiteral("ubuntu:GNOME"));
    struct Case {
        const char* orientation;
        const char* value;
    };
    // Each orientation maps to the upper-case, single-quoted string value of dash-to-dock's
    // dock-position key.
    for (const Case& c : { Case { "bottom", "'BOTTOM'" }, Case { "left", "'LEFT'" }, Case { "right", "'RIGHT'" } }) {
        const QList<ShellCommand> expected { { "gsettings",
            { "set", "org.gnome.shell.extensions.dash-to-dock", "dock-position", QLatin1String(c.value) } } };
        EXPECT_EQ(gnome.syncCommands(QLatin1String(c.orientation)), expected) << c.orientation;
    }
    const ShellCommand resetPosition { "gsettings",
        { "reset", "org.gnome.shell.extensions.dash-to-dock", "dock-position" } };
    // The restore list resets dock-position, so the dock goes back to its default edge.
    EXPECT_TRUE(gnome.restoreCommands.contains(resetPosition));
}

// D-Bus calls wait for their reply, so the next command starts after the desktop has acted.
TEST(DockCommands, SessionBusCallsWaitForTheirReplyAndPairUp)
{
    struct Case {
        const char* desktop;
        const char* hideCall;
        const char* restoreCall;
    };
    const Case cases[] = {
        { "LXQt", "org.lxqt.session.stopModule", "org.lxqt.session.startModule" },
        { "KDE", "org.kde.PlasmaShell.evaluateScript", "org.kde.PlasmaShell.evaluateScript" },
    };
    for (const Case& c : cases) {
        const DockCommands commands = DockCommands::forDesktop(QLatin1String(c.desktop));
        ASSERT_EQ(commands.hideCommands.size(), 1) << c.desktop;
        ASSERT_EQ(commands.restoreCommands.size(), 1) << c.desktop;
        const QStringList hide = commands.hideCommands.first().arguments;
        const QStringList restore = commands.restoreCommands.first().arguments;
        // Both calls must name the session bus and ask dbus-send to print the reply, which makes
        // it wait.
        for (const QStringList& call : { hide, restore }) {
            EXPECT_TRUE(call.contains(QStringLiteral("--session"))) << c.desktop;
            EXPECT_TRUE(call.contains(QStringLiteral("--print-reply"))) << c.desktop;
        }
        EXPECT_TRUE(hide.contains(QLatin1String(c.hideCall))) << c.desktop;
        EXPECT_TRUE(restore.contains(QLatin1String(c.restoreCall))) << c.desktop;
        // The two calls must differ even for KDE, where both use evaluateScript and only the
        // script argument tells them apart.
        EXPECT_NE(hide, restore) << c.desktop;
    }
    // The script is the last argument, passed as a dbus-send "string:" typed value.
    const QString script = DockCommands::forDesktop(QStringLiteral("KDE")).hideCommands.first().arguments.last();
    EXPECT_EQ(script, QStringLiteral("string:panels().forEach(function (panel) { panel.hiding = \"autohide\"; });"));
}

} // namespace
