/*
 * Checks that CursorSearchPath::safe drops icon folders in which a cursor theme file is a FIFO,
 * and keeps the other folders, missing ones included. When no path is configured, the default list
 * built from the given home folder is screened the same way.
 */
#include "platform/xdg/CursorSearchPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CursorSearchPathTest : public ::testing::Test {
protected:
    QString folder(const QString& name) const { return m_dir.filePath(name); }

    void file(const QString& path, const QByteArray& content = "[Icon Theme]\n") const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    void fifo(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).path());
        // A FIFO with no writer makes open or read wait, which is the trap these folders hold.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    QTemporaryDir m_dir;
};

TEST_F(CursorSearchPathTest, LeavesOutOnlyTheFoldersWithATrap)
{
    file(folder("clean/DMZ/index.theme"));
    file(folder("clean/DMZ/cursors/left_ptr"), "Xcur");
    fifo(folder("trapped-index/default/index.theme"));
    file(folder("trapped-cursor/Adwaita/index.theme"));
    fifo(folder("trapped-cursor/Adwaita/cursors/left_ptr"));
    // The folders are joined with colons, the form the path is configured in; the result must keep
    // the remaining ones in the same order.
    const QString configured
        = QStringList { folder("clean"), folder("trapped-index"), folder("missing"), folder("trapped-cursor") }.join(
            u':');
    EXPECT_EQ(CursorSearchPath::safe(configured, QDir::homePath()),
        QStringList({ folder("clean"), folder("missing") }).join(u':'));
}

TEST_F(CursorSearchPathTest, WithoutAConfiguredPathTheLibrarysOwnIsScreened)
{
    fifo(folder("home/.icons/default/index.theme"));
    // An empty configured path is used with a fake home: ~/.icons holds the trap and is left out,
    // while the other user and system folders stay.
    const QString safe = CursorSearchPath::safe({}, folder("home"));
    EXPECT_FALSE(safe.contains(folder("home/.icons"))) << safe.toStdString();
    EXPECT_TRUE(safe.contains(folder("home/.local/share/icons"))) << safe.toStdString();
    EXPECT_TRUE(safe.contains(QStringLiteral("/usr/share/icons"))) << safe.toStdString();
}

} // namespace
