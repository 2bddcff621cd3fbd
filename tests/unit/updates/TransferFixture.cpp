/*
 * Serves canned HTTP replies on loopback, chosen by request path, including error, redirect-loop,
 * oversized and endless bodies. It also turns a transport's asynchronous signals into a blocking
 * call. TestServer answers each readyRead on an accepted socket. waitForAnswer spins a local event
 * loop until the first success, failure or timeout.
 */
#include "TransferFixture.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

TestServer::TestServer()
{
    // With no port given, listen binds a free one, which url() reads back through serverPort().
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
    });
}

QUrl TestServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void TestServer::answer(QTcpSocket* socket)
{
    const QByteArray request = socket->readAll();
    // The path is the second space-separated word of the request line, as in "GET /feed HTTP/1.1".
    // A request with fewer words yields an empty path and gets 404.
    const QByteArray path = request.split(' ').value(1);
    // /huge announces a gigabyte and /endless gives no length, so both stream zeros. /stalled.deb
    // announces the full package size but sends only 1000 bytes.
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
        reply(socket, "200 OK", "Content-Length: " + QByteArray::number(packageBytes.size()) + "\r\n", packageBytes);
    else if (path == "/stalled.deb")
        reply(socket, "200 OK", "Content-Length: " + QByteArray::number(packageBytes.size()) + "\r\n",
            packageBytes.left(1000));
    else
        reply(socket, "404 Not Found", "Content-Length: 0\r\n", {});
}

void TestServer::reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& headers, const QByteArray& body)
{
    // Status line, headers, the blank line ending them, then the body, all in one write.
    socket->write("HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body);
}

// Zeros for as long as the client reads them: a gigabyte, or without end.
void TestServer::flood(QTcpSocket* socket, const QByteArray& headers)
{
    reply(socket, "200 OK", headers, {});
    const auto more = [socket] {
        // Sends another 64 KiB only while under 256 KiB is still queued and the peer is connected.
        // Each bytesWritten then pulls the next chunk, so the queue stays bounded until the client
        // stops reading.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
            socket->write(QByteArray(64 * 1024, '\0'));
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

Answer waitForAnswer(UpdateTransport& transport, int timeoutMs)
{
    Answer answer;
    QEventLoop loop;
    // The connections below hang off this local object, and it is destroyed on return. Later
    // signals from the transport then cannot reach the lambdas that capture loop and answer by
    // reference.
    QObject context;
    QObject::connect(&transport, &UpdateTransport::feedFetched, &context, [&](const QByteArray& body) {
        answer = { .ok = true, .body = body };
        loop.quit();
    });
    QObject::connect(
        &transport, &UpdateTransport::packageDownloaded, &context, [&](const QString& path, const QByteArray& sha256) {
            answer = { .ok = true, .path = path, .sha256 = sha256 };
            loop.quit();
        });
    // Both failure signals carry one QString, so a loop over member pointers connects them with
    // the same handler.
    for (auto failed : { &UpdateTransport::feedFailed, &UpdateTransport::packageFailed })
        QObject::connect(&transport, failed, &context, [&](const QString& message) {
            answer = { .ok = false, .message = message };
            loop.quit();
        });
    // On timeout ok stays false, so the answer reads as a failure with this message.
    QTimer::singleShot(timeoutMs, &loop, [&] {
        answer.message = QStringLiteral("no answer in time");
        loop.quit();
    });
    loop.exec();
    return answer;
}
