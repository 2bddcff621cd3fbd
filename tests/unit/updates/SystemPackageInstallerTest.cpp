/*
 * Checks that SystemPackageInstaller::commandFor turns a package path and a tool lookup into a
 * program with its arguments, with no shell in between. Each case fakes which tools are installed,
 * and the expected Command shows the choice: pkexec running apt-get for a .deb when both exist,
 * xdg-open on the path otherwise, and an empty Command when nothing is found.
 */
#include "platform/updates/SystemPackageInstaller.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using Command = SystemPackageInstaller::Command;

TEST(SystemPackageInstaller, ChoosesTheSystemsInstallerWithoutAShell)
{
    const QString deb = QStringLiteral("/home/u/.cache/pellux/updates/pellux_2.1_amd64.deb");
    struct Case {
        const char* name;
        QString path;
        QSet<QString> installed;
        Command command;
    };
    const Case cases[] = {
        { "apt through pkexec", deb, { "pkexec", "apt-get", "xdg-open" },
            { "/usr/bin/pkexec", { "/usr/bin/apt-get", "install", "--yes", deb } } },
        { "no pkexec: the desktop's installer", deb, { "apt-get", "xdg-open" }, { "/usr/bin/xdg-open", { deb } } },
        { "no apt: the desktop's installer", deb, { "pkexec", "xdg-open" }, { "/usr/bin/xdg-open", { deb } } },
        { "not a Debian package", QStringLiteral("/tmp/pellux.AppImage"), { "pkexec", "apt-get", "xdg-open" },
            { "/usr/bin/xdg-open", { "/tmp/pellux.AppImage" } } },
        { "nothing to install with", deb, {}, {} },
    };
    for (const Case& c : cases) {
        // Stands in for a PATH lookup: a name in the case's set resolves under /usr/bin, so
        // "pkexec" gives "/usr/bin/pkexec", and any other name gives an empty string.
        const auto find = [&](const QString& name) {
            return c.installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
        // Streaming c.name labels a failing comparison with its case.
        EXPECT_EQ(SystemPackageInstaller::commandFor(c.path, find), c.command) << c.name;
    }
}

} // namespace
