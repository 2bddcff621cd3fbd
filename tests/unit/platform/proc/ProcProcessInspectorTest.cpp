/*
 * Tests ProcProcessInspector against a fake /proc built in a temporary folder. Each test fills
 * numbered process folders through write() and then asks identity() for a pid. The cases cover the
 * command line, hints from the environment, the Flatpak info under the process's root, and the
 * executable link. They also check that FIFOs and oversized files yield empty fields without
 * blocking, and that pids without a folder yield an empty identity.
 */
#include "platform/proc/ProcProcessInspector.h"
#include "support/HostileFiles.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A made-up /proc with one process in it.
class ProcProcessInspectorTest : public ::testing::Test {
protected:
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = root.filePath(relative);
        // Parent folders are created first, so nested entries such as 42/root/.flatpak-info can be
        // written without preparing them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
};

TEST_F(ProcProcessInspectorTest, ReadsWhatAProcessSaysAboutItself)
{
    // The empty last element makes join() end the data with a NUL, as the kernel's cmdline does;
    // the expected list has no empty entry for it.
    write("42/cmdline", QByteArrayList { "/usr/bin/python3", "/opt/app/main.py", "--new", "" }.join('\0'));
    write("42/environ",
        QByteArrayList { "HOME=/root", "APPIMAGE=/home/u/Tool.AppImage",
            "BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/firefox_firefox.desktop", "" }
            .join('\0'));
    // The [Instance] group also has a name key; only the one under [Application] is expected as
    // the app id.
    write("42/root/.flatpak-info", "[Instance]\nname=wrong\n[Application]\nname=org.example.Flat\nruntime=x\n");
    // The link target carries the " (deleted)" suffix the kernel adds for a removed executable;
    // the expected path has it stripped.
    ASSERT_TRUE(QFile::link("/usr/bin/python3.11 (deleted)", root.filePath("42/exe")));

    const ProcessIdentity identity = ProcProcessInspector(root.path()).identity(42);
    EXPECT_EQ(identity.commandLine, (QStringList { "/usr/bin/python3", "/opt/app/main.py", "--new" }));
    EXPECT_EQ(identity.appImagePath, "/home/u/Tool.AppImage");
    EXPECT_EQ(identity.snapDesktopHint, "/var/lib/snapd/desktop/applications/firefox_firefox.desktop");
    EXPECT_EQ(identity.flatpakAppId, "org.example.Flat");
    EXPECT_EQ(identity.executablePath, "/usr/bin/python3.11");
}

// A process chooses its own root: a FIFO as its .flatpak-info once froze Pellux's main thread in
// open(). What cannot be read says nothing; the rest still counts.
TEST_F(ProcProcessInspectorTest, FifosAndHugeFilesSayNothingWithoutBlocking)
{
    write("42/cmdline", QByteArrayList { "/usr/bin/tool", "" }.join('\0'));
    // Pid 42: .flatpak-info is a FIFO and environ is a link to one, so both fields are expected
    // empty, while the ordinary cmdline still reads.
    ASSERT_TRUE(HostileFiles::makeFifo(root.filePath("42/root/.flatpak-info")));
    ASSERT_TRUE(HostileFiles::makeLinkToFifo(root.filePath("42/environ"), root.filePath("elsewhere/fifo")));
    ASSERT_TRUE(HostileFiles::makeFifo(root.filePath("43/cmdline")));
    // Pid 43: cmdline is a FIFO and environ is one byte past 2 MiB, so both are expected to give
    // nothing; the ordinary .flatpak-info still gives the app id.
    ASSERT_TRUE(HostileFiles::writeOversized(
        root.filePath("43/environ"), "APPIMAGE=/home/u/Tool.AppImage", 2 * 1024 * 1024 + 1));
    write("43/root/.flatpak-info", "[Application]\nname=org.example.Flat\n");

    const ProcProcessInspector inspector(root.path());
    const ProcessIdentity fromFifos = inspector.identity(42);
    EXPECT_EQ(fromFifos.flatpakAppId, "");
    EXPECT_EQ(fromFifos.appImagePath, "");
    EXPECT_EQ(fromFifos.commandLine, QStringList { "/usr/bin/tool" });

    const ProcessIdentity huge = inspector.identity(43);
    EXPECT_EQ(huge.appImagePath, "");
    EXPECT_EQ(huge.commandLine, QStringList {});
    EXPECT_EQ(huge.flatpakAppId, "org.example.Flat");
}

TEST_F(ProcProcessInspectorTest, UnknownOrVanishedProcessesSayNothing)
{
    const ProcProcessInspector inspector(root.path());
    // Pid 7 has no folder, and 0 and -3 cannot be pids; each is expected to compare equal to a
    // default-constructed ProcessIdentity.
    EXPECT_EQ(inspector.identity(7), ProcessIdentity {});
    EXPECT_EQ(inspector.identity(0), ProcessIdentity {});
    EXPECT_EQ(inspector.identity(-3), ProcessIdentity {});
}

} // namespace
