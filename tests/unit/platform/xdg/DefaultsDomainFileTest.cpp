/*
 * Exercises DefaultsDomainFile, a JSON settings file holding one value per key. It is tried under
 * restarts, corrupt or unreadable files, concurrent writers in forked processes, writers killed
 * mid-write, start-up tidying and paced writes. Each test works in its own temporary folder. The
 * helpers write and read raw bytes past the class, so tests can plant broken files and check what
 * reached disk. A fresh DefaultsDomainFile on the same path stands for a later run or another
 * process reading what was stored.
 */
#include "platform/xdg/DefaultsDomainFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DefaultsDomainFileTest : public ::testing::Test {
protected:
    // The settings file sits in a pellux folder that does not exist until a test or the class
    // creates it.
    QString path() const { return dir.filePath("pellux/app.pellux.Pellux.json"); }

    void writeRaw(const QByteArray& bytes) const
    {
        QDir().mkpath(dir.filePath("pellux"));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Returns empty bytes when the file cannot be opened, so a missing file reads like an empty
    // one.
    QByteArray readRaw(const QString& p) const
    {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(DefaultsDomainFileTest, EveryValueKindSurvivesARestart)
{
    // Covers every value kind. The two dictionaries holding a "$data" key must come back as
    // dictionaries, and the byte array holds a NUL, 0xff and braces.
    const QVariantMap values {
        { "bool", true },
        { "number", 56.5 },
        { "string", "left" },
        { "list", QVariantList { "a", "b" } },
        { "dictionary", QVariantMap { { "inner", 1.0 }, { "$data", "not a tag" } } },
        { "data", QByteArray("\x00\xff{json}", 8) },
        { "tag lookalike", QVariantMap { { "$data", "x" } } },
    };
    {
        // The inner scope ends this object before the reload, so the reload sees only what reached
        // disk.
        DefaultsDomainFile file(path());
        for (auto it = values.begin(); it != values.end(); ++it)
            ASSERT_TRUE(file.setValue(it.key(), it.value()));
    }
    const DefaultsDomainFile reloaded(path());
    for (auto it = values.begin(); it != values.end(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        EXPECT_EQ(reloaded.value(it.key()), it.value());
        // Comparing type ids as well catches values that compare equal after conversion, such as
        // bytes read back as a string.
        EXPECT_EQ(reloaded.value(it.key()).typeId(), it.value().typeId());
    }
    EXPECT_FALSE(reloaded.value("absent").isValid());
}

TEST_F(DefaultsDomainFileTest, MissingFileIsAnEmptyDomainAndIsCreatedOnFirstWrite)
{
    DefaultsDomainFile file(path());
    EXPECT_TRUE(file.keys().isEmpty());
    // Neither constructing the object nor reading from it creates the file.
    EXPECT_FALSE(QFile::exists(path()));
    ASSERT_TRUE(file.setValue("pellux.position", "top"));
    EXPECT_TRUE(QJsonDocument::fromJson(readRaw(path())).isObject());
}

// Reading never renames; a write keeps the corrupt file aside before replacing it.
TEST_F(DefaultsDomainFileTest, CorruptFileIsKeptAsideAtTheFirstWriteNeverOverwritten)
{
    const QByteArray corrupt = "{\"pellux.barHeight\": 56,";
    // A cut-off object and valid JSON that is not an object are both corrupt.
    for (const QByteArray& content : { corrupt, QByteArray("[1, 2]") }) {
        SCOPED_TRACE(content.constData());
        writeRaw(content);
        DefaultsDomainFile file(path());
        EXPECT_TRUE(file.keys().isEmpty());
        EXPECT_EQ(file.fileState(), DefaultsDomainFile::FileState::Corrupt);
        EXPECT_EQ(readRaw(path()), content) << "reading leaves the file as it is";
        // Until a write, nothing has been moved aside.
        EXPECT_TRUE(file.setAsidePath().isEmpty());
        ASSERT_TRUE(file.setValue("pellux.position", "left"));
        ASSERT_FALSE(file.setAsidePath().isEmpty());
        EXPECT_EQ(readRaw(file.setAsidePath()), content);
        // The new file holds only the key written after the corrupt one was set aside.
        EXPECT_EQ(DefaultsDomainFile(path()).keys(), QStringList { "pellux.position" });
    }
    // The second corrupt file did not replace the first one kept aside.
    EXPECT_EQ(readRaw(path() + ".corrupt"), corrupt);
    // The second file set aside takes the next free name, ending in -2.
    EXPECT_EQ(readRaw(path() + ".corrupt-2"), "[1, 2]");

    // Pellux keeps it aside as it starts.
    writeRaw("{");
    DefaultsDomainFile atStart(path());
    // tidyUpAtStart moves the corrupt file aside without any write; this third one becomes
    // .corrupt-3, and nothing is left at the path.
    atStart.tidyUpAtStart();
    EXPECT_EQ(atStart.setAsidePath(), path() + ".corrupt-3");
    EXPECT_EQ(readRaw(path() + ".corrupt-3"), "{");
    EXPECT_FALSE(QFile::exists(path()));
}

// What cannot be read is no settings file Pellux may replace: it stays, and writes are refused
// (without blocking on a FIFO or reading /dev/zero for ever).
TEST_F(DefaultsDomainFileTest, UnreadableFileIsLeftAloneAndNeverWrittenOver)
{
    // Each case builds something at the settings path that reading must not take for a settings
    // file.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        { "folder", [](const QString& p) { QDir().mkpath(p); } },
        { "fifo", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); } },
        { "symlink to /dev/zero", [](const QString& p) { QFile::link("/dev/zero", p); } },
        { "too large",
            [](const QString& p) {
                QFile file(p);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("{\"pellux.position\": \"left\", \"x\": \"");
                // maxFileBytes characters inside a string, plus the JSON around them, make a file
                // larger than the limit that is still valid JSON.
                file.write(QByteArray(DefaultsDomainFile::maxFileBytes, 'x'));
                file.write("\"}");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, because the previous case left its own kind of
        // object at the path.
        QDir(dir.filePath("pellux")).removeRecursively();
        QDir().mkpath(dir.filePath("pellux"));
        c.make(path());
        const QFileInfo before(path());
        DefaultsDomainFile file(path());
        EXPECT_EQ(file.fileState(), DefaultsDomainFile::FileState::Unreadable);
        EXPECT_TRUE(file.keys().isEmpty());
        EXPECT_FALSE(file.setValue("pellux.position", "left"));
        // A refused write still keeps the new value in memory.
        EXPECT_EQ(file.value("pellux.position"), QVariant("left")) << "kept until a write succeeds";
        const QFileInfo after(path());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.size(), before.size());
        // Only the path and the lock file the class makes beside it may remain; QDir::System makes
        // FIFOs and broken links show up too.
        EXPECT_EQ(QDir(dir.filePath("pellux")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            (QStringList { "app.pellux.Pellux.json", "app.pellux.Pellux.json.lock" }))
            << "nothing renamed, nothing left behind";
    }
}

TEST_F(DefaultsDomainFileTest, WritesResumeOnceTheFileCanBeReadAgain)
{
    // chmod 0 does not keep root from reading, so the file would not be unreadable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    writeRaw(R"({"pellux.theme": "dark"})");
    ::chmod(QFile::encodeName(path()).constData(), 0);
    DefaultsDomainFile file(path());
    EXPECT_EQ(file.fileState(), DefaultsDomainFile::FileState::Unreadable);
    EXPECT_FALSE(file.setValue("pellux.position", "left"));
    ::chmod(QFile::encodeName(path()).constData(), 0600);
    EXPECT_EQ(readRaw(path()), R"({"pellux.theme": "dark"})");
    // Once the file is readable again, the write goes through and merges the theme on disk with
    // both keys held in memory.
    ASSERT_TRUE(file.setValue("pellux.barHeight", 60.0));
    const DefaultsDomainFile reloaded(path());
    // The position refused earlier was kept in memory and is stored by this later write.
    EXPECT_EQ(reloaded.keys(), (QStringList { "pellux.barHeight", "pellux.position", "pellux.theme" }));
}

TEST_F(DefaultsDomainFileTest, CorruptFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may rename in a read-only folder";
    writeRaw("garbage");
    // The lock file exists before the folder turns read-only, so the lock cannot be the cause of
    // failure; the read-only folder blocks only the move aside.
    QFile(path() + ".lock").open(QIODevice::WriteOnly);
    DefaultsDomainFile file(path());
    ::chmod(QFile::encodeName(dir.filePath("pellux")).constData(), 0555);
    // With no way to set the corrupt file aside, the write is refused and the garbage stays.
    EXPECT_FALSE(file.setValue("pellux.position", "left"));
    ::chmod(QFile::encodeName(dir.filePath("pellux")).constData(), 0755);
    EXPECT_EQ(readRaw(path()), "garbage");
}

TEST_F(DefaultsDomainFileTest, ValuesOfUnknownShapeAreSkippedNotFatal)
{
    // The null and the "***" data value are dropped, while the good key still loads and the file
    // is not set aside.
    writeRaw(R"({"pellux.position": "left", "nothing": null, "bad data": {"$data": "***"}})");
    const DefaultsDomainFile file(path());
    EXPECT_TRUE(file.setAsidePath().isEmpty());
    EXPECT_EQ(file.keys(), QStringList { "pellux.position" });
}

TEST_F(DefaultsDomainFileTest, ChangesFromAnotherWriterAreKept)
{
    // running writes first, then another object on the same path adds a key; running's later write
    // must merge what is on disk rather than write back its older view.
    DefaultsDomainFile running(path());
    ASSERT_TRUE(running.setValue("pellux.position", "left"));
    {
        DefaultsDomainFile command(path());
        ASSERT_TRUE(command.setValue("pellux.barHeight", 60.0));
    }
    ASSERT_TRUE(running.setValue("pellux.theme", "dark"));
    const DefaultsDomainFile reloaded(path());
    EXPECT_EQ(reloaded.value("pellux.barHeight"), QVariant(60.0));
    EXPECT_EQ(reloaded.value("pellux.position"), QVariant("left"));
    EXPECT_EQ(reloaded.value("pellux.theme"), QVariant("dark"));
}

// A writer killed at any moment leaves either the old or the new file, never a broken one.
TEST_F(DefaultsDomainFileTest, KillDuringWritesNeverLosesStoredSettings)
{
    {
        DefaultsDomainFile file(path());
        ASSERT_TRUE(file.setValue("pellux.pinnedBundleIDs", QVariantList { "firefox-esr", "xterm" }));
    }
    // 2000 long strings make each write big enough that a kill often lands in the middle of one.
    const QVariantList bulky(2000, QVariant(QStringLiteral("some-rather-long-application-id.desktop")));
    for (int round = 0; round < 12; ++round) {
        // The child keeps writing three bulky keys until it is killed. The parent waits 2 ms plus
        // 1.5 ms per round, up to 18.5 ms in round 11, so the kills land at different points of a
        // write.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DefaultsDomainFile file(path());
            for (int i = 0;; ++i)
                file.setValue(QStringLiteral("bulk.%1").arg(i % 3), bulky);
        }
        ::usleep(2000 + round * 1500);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const DefaultsDomainFile after(path());
        // An empty set-aside path means the file still parsed; the key stored before the loop must
        // also survive.
        ASSERT_TRUE(after.setAsidePath().isEmpty()) << "round " << round;
        EXPECT_EQ(after.value("pellux.pinnedBundleIDs"), (QVariantList { "firefox-esr", "xterm" }));
    }
}

// Writers in several processes, each one short-lived like `pellux defaults write` or long-lived
// like Pellux, never lose each other's keys.
TEST_F(DefaultsDomainFileTest, ConcurrentWritersLoseNothing)
{
    // Four forked writers with 50 keys each, plus 50 more from this process, give 250 keys.
    constexpr int writers = 4;
    constexpr int keysEach = 50;
    QList<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool saved = true;
            // Each key goes through a new object, as a short-lived command would; saved stays
            // false once any write fails, and _exit ends the child without running the exit
            // handling of the copied test process.
            for (int i = 0; i < keysEach; ++i)
                saved = DefaultsDomainFile(path()).setValue(QStringLiteral("writer%1.key%2").arg(writer).arg(i), i)
                    && saved;
            ::_exit(saved ? 0 : 1);
        }
        children.append(child);
    }
    // The parent writes through one long-lived object while the children are writing.
    DefaultsDomainFile running(path());
    for (int i = 0; i < keysEach; ++i)
        EXPECT_TRUE(running.setValue(QStringLiteral("running.key%1").arg(i), true));
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const DefaultsDomainFile after(path());
    EXPECT_EQ(after.keys().size(), writers * keysEach + keysEach);
    // The integer 49 is expected back as the number 49.0.
    EXPECT_EQ(after.value("writer3.key49"), QVariant(49.0));
    // Its next write shows the long-lived writer what the others wrote.
    ASSERT_TRUE(running.setValue("running.last", true));
    // One key more than the 250 in after shows that this write pulled in every other writer's
    // keys.
    EXPECT_EQ(running.keys().size(), after.keys().size() + 1);
}

TEST_F(DefaultsDomainFileTest, RemovesOnlyStaleTemporaryFilesOfItsOwn)
{
    writeRaw(R"({"pellux.theme": "dark"})");
    // Makes a 1000-byte file in the settings folder; old ones get a modification time an hour
    // back.
    const auto make = [&](const QString& name, bool old) {
        const QString file = dir.filePath("pellux/" + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
        f.close();
        if (old) {
            const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
    };
    // This is the only file that is both old and named as the settings file plus a random-looking
    // suffix, and the expected list shows it alone removed.
    make("app.pellux.Pellux.json.a1B2c3", true);
    make("app.pellux.Pellux.json.Z9y8X7", false); // a writer may still be busy with it
    make("app.pellux.Pellux.json.corrupt", true);
    // It is old, but its suffix is only three letters, so it is kept.
    make("app.pellux.Pellux.json.abc", true);
    // It is old and has such a suffix, but it belongs to another file's name, so it is kept.
    make("other.json.a1B2c3", true);

    DefaultsDomainFile(path()).tidyUpAtStart();
    EXPECT_EQ(QDir(dir.filePath("pellux")).entryList(QDir::Files, QDir::Name),
        (QStringList { "app.pellux.Pellux.json", "app.pellux.Pellux.json.Z9y8X7", "app.pellux.Pellux.json.abc",
            "app.pellux.Pellux.json.corrupt", "app.pellux.Pellux.json.lock", "other.json.a1B2c3" }));
    // The settings file itself is left unchanged.
    EXPECT_EQ(readRaw(path()), R"({"pellux.theme": "dark"})");
}

} // namespace

namespace {

TEST_F(DefaultsDomainFileTest, PacedWritesGatherABurstAndTellWhenItIsOnDisk)
{
    const auto onDisk = [this](const char* key) { return DefaultsDomainFile(path()).value(key); };
    auto file = std::make_unique<DefaultsDomainFile>(path());
    // With a 300 ms pace, writes that follow soon after one another are held back and written
    // together.
    file->setWritePace(std::chrono::milliseconds(300));
    QObject caller;
    int told = 0;
    // With no write waiting, afterWrites calls back at once.
    file->afterWrites(&caller, [&] { ++told; });
    EXPECT_EQ(told, 1) << "nothing waited, so at once";

    ASSERT_TRUE(file->setValue("first", 1.0));
    EXPECT_EQ(onDisk("first"), 1.0) << "the first change of a while is written at once";

    for (double value : { 2.0, 3.0, 4.0 })
        ASSERT_TRUE(file->setValue("burst", value));
    EXPECT_EQ(file->value("burst"), 4.0);
    // The burst waits in memory: the object shows 4.0 while the disk has nothing yet.
    EXPECT_FALSE(onDisk("burst").isValid());
    file->afterWrites(&caller, [&] { ++told; });
    {
        QObject gone;
        // This callback's object is destroyed before the write, so the callback must never run,
        // and told never gains 100.
        file->afterWrites(&gone, [&] { told += 100; });
    }
    EXPECT_EQ(told, 1);
    // Within two seconds the paced write lands and the remaining callback runs once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return told == 2; }, 2000));
    EXPECT_EQ(onDisk("burst"), 4.0);

    ASSERT_TRUE(file->setValue("at quit", true));
    ASSERT_TRUE(file->remove("first"));
    // Destroying the object writes both the waiting change and the removal.
    file.reset();
    EXPECT_EQ(onDisk("at quit"), true) << "what waits is written when the file is closed";
    EXPECT_FALSE(onDisk("first").isValid());
}

} // namespace
