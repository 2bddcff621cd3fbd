/*
 * Tests HelperUpdateTransport, which runs a separate helper program to fetch the feed or download
 * a package and reports through UpdateTransport's signals. Fake helpers are shell scripts that
 * misbehave in set ways, and each must end in a failure with a fixed sentence. The real helper,
 * PELLUX_UPDATE_HELPER, is used to check cancelling.
 */
#include "platform/updates/HelperUpdateTransport.h"
#include "TransferFixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString brokenHelper = QStringLiteral("Pellux's update helper stopped unexpectedly. Please try again.");

struct HelperTest : ::testing::Test {
    // A stand-in for the helper that runs `script` whatever it is asked.
    QString fakeHelper(const QByteArray& script)
    {
        // Every call writes the same path and truncates the last script, so each case's transport
        // runs that case's script.
        const QString path = folder.filePath(QStringLiteral("fake-helper"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("#!/bin/sh\n" + script + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString downloads() const { return folder.filePath(QStringLiteral("updates")); }

    TestServer server;
    QTemporaryDir folder;
};

TEST_F(HelperTest, AHelperThatMisbehavesIsAFailureWithASentence)
{
    QDir().mkpath(downloads());
    // An existing file outside the download folder, which the last case reports as its download;
    // it must survive all cases.
    const QString outside = folder.filePath(QStringLiteral("keep-me"));
    QFile(outside).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        QByteArray script;
        bool package;
        QString message;
    };
    // Only a line starting "error: " supplies the message, taken after that prefix, and an earlier
    // "log:" line is passed over. Each of these gives the generic sentence: an exit with no such
    // line, a kill, 2,000,000 bytes of feed, 10000 bytes without a newline, "done 12" without the
    // 64-character digest the last case has, and a file outside the download folder.
    const Case cases[] = {
        { "its own error line, after Qt's warnings",
            "echo 'log: qt.network: oops' >&2; echo 'error: It went wrong.' >&2; exit 1", false,
            QStringLiteral("It went wrong.") },
        { "no error line", "echo 'something else' >&2; exit 3", false, brokenHelper },
        { "killed", "kill -9 $$", false, brokenHelper },
        { "a feed past its limit", "head -c 2000000 /dev/zero", false, brokenHelper },
        { "a line without end", "head -c 10000 /dev/zero; sleep 5", true, brokenHelper },
        { "done without a digest", "echo 'file " + downloads().toUtf8() + "/x.deb'; echo 'done 12'", true,
            brokenHelper },
        { "a file outside the download folder",
            "echo 'file " + outside.toUtf8() + "'; echo 'done " + QByteArray(64, 'a') + "'", true, brokenHelper },
    };
    for (const Case& c : cases) {
        HelperUpdateTransport transport(fakeHelper(c.script), downloads(), QStringLiteral("Pellux/test"));
        if (c.package)
            transport.downloadPackage(server.url(QStringLiteral("/package.deb")), packageBytes.size());
        else
            transport.fetchFeed(server.url(QStringLiteral("/feed")));
        const Answer answer = waitForAnswer(transport);
        EXPECT_FALSE(answer.ok) << c.name;
        EXPECT_EQ(answer.message, c.message) << c.name;
    }
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(HelperTest, AMissingHelperIsNamed)
{
    const QString missing = folder.filePath(QStringLiteral("no-such-helper"));
    HelperUpdateTransport transport(missing, downloads(), QStringLiteral("Pellux/test"));
    transport.fetchFeed(server.url(QStringLiteral("/feed")));
    // A helper that cannot be started gets its own sentence, naming the path.
    EXPECT_EQ(waitForAnswer(transport).message,
        QStringLiteral("Pellux's update helper could not be started (%1).").arg(missing));
}

TEST_F(HelperTest, CancellingADownloadLeavesNothingBehindAndNoAnswer)
{
    HelperUpdateTransport transport(QStringLiteral(PELLUX_UPDATE_HELPER), downloads(), QStringLiteral("Pellux/test"));
    QSignalSpy progress(&transport, &UpdateTransport::downloadProgress);
    transport.downloadPackage(server.url(QStringLiteral("/stalled.deb")), packageBytes.size());
    // Waits up to 10 s for the first progress signal, by which time the partial file is in the
    // folder.
    ASSERT_TRUE(progress.wait(10'000));
    EXPECT_EQ(QDir(downloads()).entryList(QDir::Files), QStringList { QStringLiteral("stalled.deb") });

    transport.cancel();
    // This is checked right after cancel(), with no event loop in between, so the removal happens
    // within the call. The 500 ms wait must then time out, because cancelling sends no failure.
    EXPECT_TRUE(QDir(downloads()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(waitForAnswer(transport, 500).message, QStringLiteral("no answer in time"));
}

} // namespace
