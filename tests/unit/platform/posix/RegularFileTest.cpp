/*
 * RegularFile::read returns a result that tests true with content on success, or carries a Failure
 * kind. The cap is inclusive, so 8 bytes pass a cap of 8 and 9 give TooLarge, and an empty file is
 * a success. Anything but a regular file, even behind a link, is refused as NotRegular without the
 * read blocking, and readOrEmpty turns each failure into an empty array.
 */
#include "platform/posix/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    void write(const char* name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_dir;
};

TEST_F(RegularFileTest, ReadsRegularFilesUpToTheCap)
{
    write("small", "hello");
    write("exact", QByteArray(8, 'x'));
    write("large", QByteArray(9, 'x'));
    write("empty", "");

    EXPECT_EQ(RegularFile::read(path("small"), 8).content, QByteArray("hello"));
    EXPECT_EQ(RegularFile::read(path("exact"), 8).content, QByteArray(8, 'x'));
    EXPECT_EQ(RegularFile::read(path("empty"), 8).content, QByteArray(""));
    const auto large = RegularFile::read(path("large"), 8);
    EXPECT_FALSE(large);
    EXPECT_EQ(large.failure, RegularFile::Failure::TooLarge);
}

// Each of these once hung or flooded a reader that trusted the path.
TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    // Opening a FIFO for reading waits for a writer, and /dev/zero never ends, so reading either
    // as a file would hang or fill memory.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("fifo"), path("link-to-fifo")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("link-to-zero")));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));

    const struct {
        const char* name;
        RegularFile::Failure failure;
    } cases[] = {
        { "fifo", RegularFile::Failure::NotRegular },
        { "link-to-fifo", RegularFile::Failure::NotRegular },
        { "link-to-zero", RegularFile::Failure::NotRegular },
        { "folder", RegularFile::Failure::NotRegular },
        { "missing", RegularFile::Failure::Missing },
        { "missing/below", RegularFile::Failure::Missing },
    };
    for (const auto& c : cases) {
        // A 1 MiB cap (1 << 20 = 1048576 bytes).
        const auto result = RegularFile::read(path(c.name), 1 << 20);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.failure, c.failure) << c.name;
        EXPECT_TRUE(RegularFile::readOrEmpty(path(c.name), 1 << 20).isEmpty()) << c.name;
    }
}

TEST_F(RegularFileTest, ReadsProcFilesThatClaimToBeEmpty)
{
    // Files under /proc report a size of zero yet have content.
    const auto status = RegularFile::read(QStringLiteral("/proc/self/status"), 1 << 20);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status.content->startsWith("Name:"));
}

TEST_F(RegularFileTest, TellsAnUnreadableFileFromAMissingOne)
{
    // Permission bits don't stop root, so the case can't be shown there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    write("secret", "x");
    // Mode 0 leaves the owner no read permission while the file still exists.
    ASSERT_EQ(::chmod(QFile::encodeName(path("secret")).constData(), 0), 0);
    EXPECT_EQ(RegularFile::read(path("secret"), 8).failure, RegularFile::Failure::Unreadable);
}

} // namespace
