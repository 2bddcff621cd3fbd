/*
 * Checks that WallClockWatch emits clockChanged when its zone file is replaced by renaming a fresh
 * symlink over it, ignores writes to other files in the same folder, and stays silent after
 * stop(). Before each test the fixture creates two zone data files and points localtime at Berlin,
 * so every later switch is a real replacement of the link rather than a first creation.
 */
#include "platform/posix/WallClockWatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A zone file that is a link to the zone's data, replaced as timedatectl replaces it: a new link
// renamed over the old one.
class WallClockWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* zone : { "Berlin", "Tokyo" }) {
            QFile data(folder.filePath(zone));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly));
            data.write(zone);
        }
        pointZoneAt("Berlin");
    }

    void pointZoneAt(const QString& zone)
    {
        const QString fresh = folder.filePath("localtime.new");
        ASSERT_TRUE(QFile::link(folder.filePath(zone), fresh));
        // std::rename swaps the new link in over the old one in a single step, so the watched path
        // never goes missing; QFile::rename would refuse because the target already exists.
        ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(zoneFile()).constData()), 0);
    }

    QString zoneFile() const { return folder.filePath("localtime"); }

    QTemporaryDir folder;
};

TEST_F(WallClockWatchTest, AReplacedZoneFileIsAClockChange)
{
    WallClockWatch watch(zoneFile());
    QSignalSpy changes(&watch, &ClockEvents::clockChanged);
    watch.start();

    QFile neighbour(folder.filePath("hostname"));
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.write("pellux");
    neighbour.close();
    // Nothing should happen here, so there is no event to wait for; a fixed 200 ms gives a wrongly
    // triggered watch time to fire.
    QTest::qWait(200);
    EXPECT_TRUE(changes.isEmpty()) << "another file of the folder changed, not the zone";

    pointZoneAt("Tokyo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }, 5'000));

    // After stop(), a second replacement must leave the count at the one change seen before.
    watch.stop();
    pointZoneAt("Berlin");
    QTest::qWait(200);
    EXPECT_EQ(changes.size(), 1);
}

} // namespace
