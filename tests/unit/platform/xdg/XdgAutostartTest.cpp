/*
 * Tests XdgAutostart, which registers a program for login by writing an entry into the user's
 * autostart folder. It judges registration from the entries in that folder and in the system
 * folders. setRegistered returns nullopt on success, or else a sentence for the user. Written
 * entries are read back through DesktopEntry and DesktopExec as a desktop would read them, so the
 * quoting of odd program paths is checked end to end.
 */
#include "platform/xdg/XdgAutostart.h"
#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/DesktopExec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class XdgAutostartTest : public ::testing::Test {
protected:
    QString user() const { return root.filePath("config/autostart"); }
    QString system() const { return root.filePath("xdg/autostart"); }
    XdgAutostart autostart(const QString& program = QStringLiteral("/usr/bin/pellux")) const
    {
        // The user's folder comes first, then two system folders, of which only xdg/autostart is
        // ever given a file.
        return XdgAutostart(user(), { root.filePath("other/autostart"), system() }, program);
    }
    static void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString userFile() const { return user() + "/app.pellux.Pellux.desktop"; }
    QString systemFile() const { return system() + "/app.pellux.Pellux.desktop"; }

    QTemporaryDir root;
};

// What the desktop runs at login for the written entry.
QStringList startedBy(const QString& file)
{
    // Failures come back as one-element lists naming the step, so a failed comparison shows where
    // reading stopped. On success it returns the first command of an expansion without files.
    const auto entry = DesktopEntry::fromFile(file);
    if (!entry)
        return { "unreadable entry" };
    const auto exec = DesktopExec::parse(entry->exec());
    if (!exec)
        return { "unreadable Exec " + entry->exec() };
    return exec->expand({}, DesktopExec::contextOf(*entry)).value(0);
}

TEST_F(XdgAutostartTest, RegisteringWritesAnEntryThatStartsTheProgramWhateverItsPath)
{
    // Spaces, both kinds of quote, $, backslash, backtick, %, shell punctuation, a tab, a newline
    // and non-ASCII letters must all survive Exec's quoting. Each must come back as the single
    // program argument, with TryExec holding the path unchanged.
    const QString programs[] = {
        "/usr/bin/pellux",
        "/opt/My Apps/pellux",
        "/home/me/it's \"here\"/pel$lux",
        "/home/me/back\\slash/`tick`/100% sure/pellux",
        "/home/me/semi;colon|pipe&amp<>~*?#()/pellux",
        "/home/me/tab\there/new\nline/pellux",
        "/home/me/Ünïcödé/pellux",
    };
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        XdgAutostart login = autostart(program);
        ASSERT_EQ(login.setRegistered(true), std::nullopt);
        EXPECT_TRUE(login.isRegistered());
        EXPECT_EQ(startedBy(userFile()), QStringList { program });
        const auto entry = DesktopEntry::fromFile(userFile());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->type(), "Application");
        EXPECT_EQ(entry->tryExec(), program);
    }
}

TEST_F(XdgAutostartTest, UnregisteringRemovesTheEntry)
{
    XdgAutostart login = autostart();
    EXPECT_FALSE(login.isRegistered());
    EXPECT_EQ(login.setRegistered(false), std::nullopt) << "nothing to remove";
    ASSERT_EQ(login.setRegistered(true), std::nullopt);
    EXPECT_EQ(login.setRegistered(false), std::nullopt);
    // With no system entry present, unregistering deletes the user's file rather than leaving a
    // hidden one.
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_FALSE(login.isRegistered());
}

TEST_F(XdgAutostartTest, AnEntryTheDesktopSkipsIsNoRegistration)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool registered;
    };
    // An entry counts only if the desktop would start it. Hidden=true and
    // X-GNOME-Autostart-enabled=false switch it off, Hidden=false does not, and unreadable or
    // empty files count as no entry.
    const Case cases[] = {
        { "plain", "[Desktop Entry]\nType=Application\nName=Pellux\nExec=pellux\n", true },
        { "hidden", "[Desktop Entry]\nType=Application\nName=Pellux\nExec=pellux\nHidden=true\n", false },
        { "hidden false", "[Desktop Entry]\nType=Application\nName=Pellux\nExec=pellux\nHidden=false\n", true },
        { "switched off in GNOME",
            "[Desktop Entry]\nType=Application\nName=Pellux\nExec=pellux\nX-GNOME-Autostart-enabled=false\n", false },
        { "malformed", "this is no desktop entry\n", false },
        { "empty", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(userFile(), c.text);
        EXPECT_EQ(autostart().isRegistered(), c.registered);
    }
}

TEST_F(XdgAutostartTest, ASystemWideEntryIsHiddenByTheUsersOwn)
{
    write(systemFile(), "[Desktop Entry]\nType=Application\nName=Pellux\nExec=/usr/bin/pellux\n");
    XdgAutostart login = autostart();
    EXPECT_TRUE(login.isRegistered());

    // With a system entry present, unregistering writes a user entry with Hidden set, which
    // shadows the system one. Registering again keeps the user file but clears that flag.
    ASSERT_EQ(login.setRegistered(false), std::nullopt);
    EXPECT_FALSE(login.isRegistered());
    EXPECT_TRUE(DesktopEntry::fromFile(userFile())->hidden());
    EXPECT_TRUE(QFileInfo::exists(systemFile())) << "the system's file is not ours to remove";

    ASSERT_EQ(login.setRegistered(true), std::nullopt);
    EXPECT_TRUE(login.isRegistered());
    EXPECT_FALSE(DesktopEntry::fromFile(userFile())->hidden());
}

TEST_F(XdgAutostartTest, FailuresSayWhatWentWrong)
{
    // A file where the config folder belongs makes creating the autostart folder fail, and the
    // message names that folder.
    write(root.filePath("config"), "a file where the folder should be");
    const auto blocked = autostart().setRegistered(true);
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->contains(user())) << qPrintable(*blocked);

    QFile::remove(root.filePath("config"));
    // A folder at the entry's own path cannot be removed as a file, and the message names that
    // path. Such a folder does not count as a registration.
    QDir().mkpath(userFile() + "/inside");
    const auto notAFile = autostart().setRegistered(false);
    ASSERT_TRUE(notAFile);
    EXPECT_TRUE(notAFile->contains(userFile())) << qPrintable(*notAFile);
    EXPECT_FALSE(autostart().isRegistered());

    // The first test shows a tab and a newline can be written. This bell character instead gets an
    // error saying the path cannot be written.
    const auto control = autostart(QStringLiteral("/tmp/bell\a/pellux")).setRegistered(true);
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->contains("cannot be written")) << qPrintable(*control);
}

} // namespace
