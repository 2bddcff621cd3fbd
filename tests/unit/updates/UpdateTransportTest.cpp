/*
 * Runs one typed test suite against NetworkUpdateTransport and HelperUpdateTransport, so both must
 * meet the same expectations. Each fixture builds a TestServer, a temporary folder and a transport
 * that writes into its "updates" subfolder. Each test starts a feed fetch or a package download
 * and blocks in waitForAnswer for the first signal. The cases cover the feed body, the exact
 * failure sentence per kind of failure, and where a download lands. They also check its digest and
 * folder permissions, and that a size mismatch leaves nothing behind.
 */
#include "NetworkUpdateTransport.h"
#include "TransferFixture.h"
#include "platform/updates/HelperUpdateTransport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both transports keep the same promises: in Pellux's process, and through the helper.
template <typename Transport> struct TransportTest : ::testing::Test {
    // if constexpr lets one factory build either type. The helper transport also gets the helper
    // executable path from the PELLUX_UPDATE_HELPER definition.
    static std::unique_ptr<UpdateTransport> make(const QString& folder)
    {
        if constexpr (std::is_same_v<Transport, HelperUpdateTransport>)
            return std::make_unique<HelperUpdateTransport>(
                QStringLiteral(PELLUX_UPDATE_HELPER), folder, QStringLiteral("Pellux/test"));
        else
            return std::make_unique<NetworkUpdateTransport>(folder, QStringLiteral("Pellux/test"));
    }

    TestServer server;
    QTemporaryDir folder;
    // Members initialize in declaration order, so folder already exists when make() asks it for a
    // path. owned also exists before transport binds to it.
    std::unique_ptr<UpdateTransport> owned = make(folder.filePath(QStringLiteral("updates")));
    UpdateTransport& transport = *owned;
};

using Transports = ::testing::Types<NetworkUpdateTransport, HelperUpdateTransport>;
TYPED_TEST_SUITE(TransportTest, Transports);

TYPED_TEST(TransportTest, FetchesTheFeed)
{
    this->transport.fetchFeed(this->server.url(QStringLiteral("/feed")));
    const Answer answer = waitForAnswer(this->transport);
    EXPECT_TRUE(answer.ok) << answer.message.toStdString();
    EXPECT_EQ(answer.body, "hello");
}

TYPED_TEST(TransportTest, EveryFailureComesWithASentence)
{
    // Binding and then closing a server yields a port with no listener, so connecting to it fails.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl nobodyListens(QStringLiteral("http://127.0.0.1:%1/feed").arg(closed.serverPort()));
    closed.close();
    struct Case {
        QUrl url;
        QString message;
    };
    const Case cases[] = {
        { this->server.url(QStringLiteral("/fail")),
            QStringLiteral("The update server answered with an error (HTTP 500).") },
        { this->server.url(QStringLiteral("/missing")),
            QStringLiteral("The update server answered with an error (HTTP 404).") },
        { this->server.url(QStringLiteral("/loop")), QStringLiteral("The update server redirected too many times.") },
        { this->server.url(QStringLiteral("/huge")),
            QStringLiteral("The update server sent more data than expected. Nothing was kept.") },
        { this->server.url(QStringLiteral("/endless")),
            QStringLiteral("The update server sent more data than expected. Nothing was kept.") },
        { nobodyListens,
            QStringLiteral("Pellux could not reach the update server. Check your connection and try again.") },
    };
    // The same transport serves every case in turn, so each request has to get its own answer
    // before the next one starts.
    for (const Case& c : cases) {
        this->transport.fetchFeed(c.url);
        const Answer answer = waitForAnswer(this->transport);
        EXPECT_FALSE(answer.ok) << c.url.toString().toStdString();
        EXPECT_EQ(answer.message, c.message) << c.url.toString().toStdString();
    }
}

TYPED_TEST(TransportTest, DownloadsThePackageIntoAPrivateFolderWithItsDigest)
{
    // The announced size equals what /package.deb serves, 300 KiB.
    this->transport.downloadPackage(this->server.url(QStringLiteral("/package.deb")), packageBytes.size());
    const Answer answer = waitForAnswer(this->transport);
    ASSERT_TRUE(answer.ok) << answer.message.toStdString();
    // The download is expected inside the updates subfolder, named after the URL's last path
    // segment.
    EXPECT_EQ(answer.path, this->folder.filePath(QStringLiteral("updates/package.deb")));
    EXPECT_EQ(answer.sha256, QCryptographicHash::hash(packageBytes, QCryptographicHash::Sha256));
    QFile file(answer.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), packageBytes);
    // The updates folder must grant no read permission to group or others.
    EXPECT_EQ(QFileInfo(this->folder.filePath(QStringLiteral("updates"))).permissions()
            & (QFile::ReadGroup | QFile::ReadOther),
        QFile::Permissions());
}

TYPED_TEST(TransportTest, APackageLargerOrSmallerThanTheFeedSaysIsDiscarded)
{
    // Announcing one byte fewer or one byte more than the server sends must both fail. Either way
    // the updates folder must be left empty.
    for (const qint64 announced : { packageBytes.size() - 1, packageBytes.size() + 1 }) {
        this->transport.downloadPackage(this->server.url(QStringLiteral("/package.deb")), announced);
        const Answer answer = waitForAnswer(this->transport);
        EXPECT_FALSE(answer.ok) << announced;
        EXPECT_TRUE(QDir(this->folder.filePath(QStringLiteral("updates"))).isEmpty()) << announced;
    }
}

} // namespace
