/*
 * Checks how the icon theme name is chosen from a GTK settings.ini. The gtk-icon-theme-name key of
 * the Settings group is used when that theme is installed in the given base folders; otherwise
 * Adwaita if it is installed, otherwise hicolor. A temporary folder holding only an Adwaita index
 * plays the installed Adwaita, and the fixture's system folder supplies Fixture.
 */
#include "platform/xdg/IconThemeSetting.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Missing parent folders are created first. A failed ASSERT here ends only this helper, not the
// calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(IconThemeSetting, TakesTheGtkThemeWhenInstalledElseAdwaitaElseHicolor)
{
    const QString fixtureIcons = QStringLiteral(PELLUX_TEST_DATA "/icons/usr");
    QTemporaryDir adwaita;
    writeFile(adwaita.filePath("Adwaita/index.theme"), "[Icon Theme]\nDirectories=\n");

    struct Case {
        const char* name;
        QByteArray settings; // empty: no settings file
        bool adwaitaInstalled;
        const char* expected;
    };
    // Spaces around = and double quotes around the value are both accepted. A key outside the
    // Settings group is ignored, so that row falls to hicolor when Adwaita is missing.
    const Case cases[] = {
        { "installed theme", "[Settings]\ngtk-icon-theme-name=Fixture\n", true, "Fixture" },
        { "quoted name", "[Settings]\ngtk-icon-theme-name = \"Fixture\"\n", false, "Fixture" },
        { "theme not installed", "[Settings]\ngtk-icon-theme-name=Gone\n", true, "Adwaita" },
        { "no key", "[Settings]\ngtk-theme-name=Fixture\n", true, "Adwaita" },
        { "key in another group", "[Other]\ngtk-icon-theme-name=Fixture\n", false, "hicolor" },
        { "no settings file", "", true, "Adwaita" },
        { "nothing at all", "", false, "hicolor" },
    };
    for (const Case& c : cases) {
        QTemporaryDir config;
        const QString settingsFile = config.filePath("gtk-3.0/settings.ini");
        // An empty settings entry writes nothing, so the path names no file.
        if (!c.settings.isEmpty())
            writeFile(settingsFile, c.settings);
        QStringList baseDirs { fixtureIcons };
        if (c.adwaitaInstalled)
            baseDirs.append(adwaita.path());
        EXPECT_EQ(IconThemeSetting::read(settingsFile, baseDirs), c.expected) << c.name;
    }
}

// A FIFO here once kept Pellux from starting.
TEST(IconThemeSetting, ASettingsFileThatIsNoRegularFileCountsAsNone)
{
    QTemporaryDir config;
    const QString fixtureIcons = QStringLiteral(PELLUX_TEST_DATA "/icons/usr");
    ASSERT_TRUE(HostileFiles::makeFifo(config.filePath("gtk-3.0/settings.ini")));
    // Adwaita is not among the base folders, so reaching hicolor shows that the FIFO, and the link
    // to one, counted as no file without being waited on.
    EXPECT_EQ(IconThemeSetting::read(config.filePath("gtk-3.0/settings.ini"), { fixtureIcons }), "hicolor");
    ASSERT_TRUE(HostileFiles::makeLinkToFifo(config.filePath("gtk-4.0/settings.ini"), config.filePath("fifo")));
    EXPECT_EQ(IconThemeSetting::read(config.filePath("gtk-4.0/settings.ini"), { fixtureIcons }), "hicolor");
}

TEST(IconThemeSetting, SettingsFileFollowsXdgConfigHome)
{
    // The earlier value is restored before the checks, so a failure leaves the environment as it
    // was found.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/config/home");
    const QString set = IconThemeSetting::defaultSettingsFile();
    qunsetenv("XDG_CONFIG_HOME");
    const QString unset = IconThemeSetting::defaultSettingsFile();
    saved.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", saved);

    // gtk-3.0/settings.ini is appended to XDG_CONFIG_HOME, or to ~/.config when that variable is
    // unset.
    EXPECT_EQ(set, "/config/home/gtk-3.0/settings.ini");
    EXPECT_EQ(unset, QDir::homePath() + "/.config/gtk-3.0/settings.ini");
}

} // namespace
