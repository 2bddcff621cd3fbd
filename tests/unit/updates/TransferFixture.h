#pragma once

#include "core/ports/UpdateTransport.h"

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QUrl>

// A web server on the loopback interface and the answers of a transport, shared by the tests of
// both transports.

inline const QByteArray packageBytes(300 * 1024, 'p');

// One answer per path, some of them hostile.
class TestServer : public QObject {
public:
    TestServer();
    QUrl url(const QString& path) const;

private:
    void answer(class QTcpSocket* socket);
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& headers, const QByteArray& body);
    static void flood(QTcpSocket* socket, const QByteArray& headers);

    QTcpServer m_server;
};

struct Answer {
    bool ok = false;
    QString message {};
    QByteArray body {};
    QString path {};
    QByteArray sha256 {};
};

// The transport's first answer, or a failure saying that none came.
Answer waitForAnswer(UpdateTransport& transport, int timeoutMs = 20'000);
