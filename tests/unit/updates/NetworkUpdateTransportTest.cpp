/*
 * Tests NetworkUpdateTransport against a loopback web server whose answer to each path is fixed,
 * some of them hostile. waitForAnswer runs an event loop until one of the four result signals
 * arrives, or 20 s pass, and folds the result into an Answer. The cases cover the feed body, one
 * sentence for each way a fetch fails, the downloaded package's path, digest and folder
 * permissions, and a package of the wrong size.
 */
#include "platform/updates/NetworkUpdateTransport.h"
#include "core/features/updates/UpdateFeed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray packageBytes(300 * 1024, 'p');

// A web server on the loopback interface with one answer per path, some of them hostile.
class TestServer : public QObject {
public:
    TestServer()
    {
        // Listens on a port the system picks; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        // The path is the second space-separated word of the request line, e.g. "/feed" from "GET
        // /feed HTTP/1.1".
        const QByteArray path = request.split(' ').value(1);
        // /loop redirects to itself without end. /huge announces 1073741824 bytes and /endless
        // announces no length, and both then stream zeros. An unknown path such as /missing gets
        // 404.
        if (path == "/feed")
            reply(socket, "200 OK", "Content-Length: 5\r\n", "hello");
        else if (path == "/fail")
            reply(socket, "500 Internal Server Error", "Content-Length: 0\r\n", {});
        else if (path == "/loop")
            reply(socket, "302 Found", "Location: /loop\r\nContent-Length: 0\r\n", {});
        else if (path == "/huge")
            flood(socket, "Content-Length: 1073741824\r\n");
        else if (path == "/endless")
            flood(socket, "Connection: close\r\n");
        else if (path == "/package.deb")
            reply(
                socket, "200 OK", "Content-Length: " + QByteArray::number(packageBytes.size()) + "\r\n", packageBytes);
        else
            reply(socket, "404 Not Found", "Content-Length: 0\r\n", {});
    }

    // The headers passed in already end with CRLF, and the extra CRLF closes the header block.
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& headers, const QByteArray& body)
    {
        socket->write("HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body);
    }

    // Zeros for as long as the client reads them: a gigabyte, or without end.
    static void flood(QTcpSocket* socket, const QByteArray& headers)
    {
        reply(socket, "200 OK", headers, {});
        // Adds 64 KiB only while less than 256 KiB waits to be written, so the server's memory
        // stays bounded however long the client reads. Once the socket is no longer connected, it
        // adds nothing.
        const auto more = [socket] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
                socket->write(QByteArray(64 * 1024, '\0'));
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        // The first chunk starts the cycle; after that, each bytesWritten adds the next.
        more();
    }

    QTcpServer m_server;
};

struct Answer {
    bool ok = false;
    QString message {};
    QByteArray body {};
    QString path {};
    QByteArray sha256 {};
};

Answer waitForAnswer(NetworkUpdateTransport& transport)
{
    Answer answer;
    QEventLoop loop;
    // Every connection has context as its receiver, so they all end when it is destroyed at
    // return, and later signals never reach these locals.
    QObject context;
    QObject::connect(&transport, &UpdateTransport::feedFetched, &context, [&](const QByteArray& body) {
        // The designated initializers reset every other field, so an Answer holds only what its
        // signal carried.
        answer = { .ok = true, .body = body };
        loop.quit();
    });
    QObject::connect(
        &transport, &UpdateTransport::packageDownloaded, &context, [&](const QString& path, const QByteArray& sha256) {
            answer = { .ok = true, .path = path, .sha256 = sha256 };
            loop.quit();
        });
    for (auto failed : { &UpdateTransport::feedFailed, &UpdateTransport::packageFailed })
        QObject::connect(&transport, failed, &context, [&](const QString& message) {
            answer = { .ok = false, .message = message };
            loop.quit();
        });
    // After 20 s the loop ends with ok still false and this message, so a transport that never
    // answers fails the test instead of hanging it.
    QTimer::singleShot(20'000, &loop, [&] {
        answer.message = QStringLiteral("no answer in 20 s");
        loop.quit();
    });
    loop.exec();
    return answer;
}

struct TransportTest : ::testing::Test {
    TestServer server;
    QTemporaryDir folder;
    // Nothing creates the updates folder beforehand; the download test checks its permissions
    // afterwards.
    NetworkUpdateTransport transport { folder.filePath(QStringLiteral("updates")), QStringLiteral("Pellux/test") };
};

TEST_F(TransportTest, FetchesTheFeed)
{
    transport.fetchFeed(server.url(QStringLiteral("/feed")));
    const Answer answer = waitForAnswer(transport);
    EXPECT_TRUE(answer.ok) << answer.message.toStdString();
    EXPECT_EQ(answer.body, "hello");
}

TEST_F(TransportTest, EveryFailureComesWithASentence)
{
    // Listening and then closing leaves a port that nobody listens on, so connecting to it is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl nobodyListens(QStringLiteral("http://127.0.0.1:%1/feed").arg(closed.serverPort()));
    closed.close();
    struct Case {
        QUrl url;
        QString message;
    };
    const Case cases[] = {
        { server.url(QStringLiteral("/fail")), QStringLiteral("The update server answered with an error (HTTP 500).") },
        { server.url(QStringLiteral("/missing")),
            QStringLiteral("The update server answered with an error (HTTP 404).") },
        { server.url(QStringLiteral("/loop")), QStringLiteral("The update server redirected too many times.") },
        { server.url(QStringLiteral("/huge")),
            QStringLiteral("The update server sent more data than expected. Nothing was kept.") },
        { server.url(QStringLiteral("/endless")),
            QStringLiteral("The update server sent more data than expected. Nothing was kept.") },
        { nobodyListens,
            QStringLiteral("Pellux could not reach the update server. Check your connection and try again.") },
    };
    for (const Case& c : cases) {
        transport.fetchFeed(c.url);
        const Answer answer = waitForAnswer(transport);
        EXPECT_FALSE(answer.ok) << c.url.toString().toStdString();
        EXPECT_EQ(answer.message, c.message) << c.url.toString().toStdString();
    }
}

TEST_F(TransportTest, DownloadsThePackageIntoAPrivateFolderWithItsDigest)
{
    transport.downloadPackage(server.url(QStringLiteral("/package.deb")), packageBytes.size());
    const Answer answer = waitForAnswer(transport);
    ASSERT_TRUE(answer.ok) << answer.message.toStdString();
    EXPECT_EQ(answer.path, folder.filePath(QStringLiteral("updates/package.deb")));
    // The digest is the raw 32-byte SHA-256 of the body, not hex.
    EXPECT_EQ(answer.sha256, QCryptographicHash::hash(packageBytes, QCryptographicHash::Sha256));
    QFile file(answer.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), packageBytes);
    // Neither group nor others may read the updates folder.
    EXPECT_EQ(
        QFileInfo(folder.filePath(QStringLiteral("updates"))).permissions() & (QFile::ReadGroup | QFile::ReadOther),
        QFile::Permissions());
}

TEST_F(TransportTest, APackageLargerOrSmallerThanTheFeedSaysIsDiscarded)
{
    // Announces 307199 and then 307201 bytes, one either side of the 307200 sent. Both must fail,
    // and the updates folder must be empty afterwards.
    for (const qint64 announced : { packageBytes.size() - 1, packageBytes.size() + 1 }) {
        transport.downloadPackage(server.url(QStringLiteral("/package.deb")), announced);
        const Answer answer = waitForAnswer(transport);
        EXPECT_FALSE(answer.ok) << announced;
        EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("updates"))).isEmpty()) << announced;
    }
}

} // namespace
