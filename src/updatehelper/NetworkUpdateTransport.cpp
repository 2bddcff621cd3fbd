/*
 * Fetches the update feed into memory, or streams a package into a file in the download folder,
 * one transfer at a time: each public start calls cancel first, which aborts the running reply and
 * deletes any unfinished package. send sets the request's limits and wires the reply to the
 * handlers. onReadyRead reads no further than one byte past the limit, so withinLimit can catch an
 * overrun, and failWith then stops the transfer. onFinished drains what is still buffered, turns
 * network or HTTP errors into messages, and emits a package's path and SHA-256 only if exactly the
 * expected number of bytes arrived.
 */
#include "NetworkUpdateTransport.h"

#include "core/features/updates/UpdateFeed.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {

QString unreachableMessage()
{
    return QStringLiteral("Pellux could not reach the update server. Check your connection and try again.");
}

QString tooLargeMessage()
{
    return QStringLiteral("The update server sent more data than expected. Nothing was kept.");
}

// Specific Qt errors are named first; any other failure uses the HTTP status if it is 400 or more,
// so a 404 reads "HTTP 404", and everything else counts as unreachable.
QString messageFor(QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply.error()) {
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("The update server redirected too many times.");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("The update server redirected to an address that is not secure.");
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The update server did not answer in time.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("The update server's certificate could not be verified.");
    default:
        break;
    }
    if (status >= 400)
        return QStringLiteral("The update server answered with an error (HTTP %1).").arg(status);
    return unreachableMessage();
}

// Only the letters of an ordinary file name: the server names nothing outside the folder.
QString packageFileName(const QUrl& url)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._+~-]"));
    QString name = url.fileName().replace(unsafe, QStringLiteral("_"));
    // Leading dots are stripped so the file is never hidden and never "." or "..". For example,
    // ".hidden.deb" becomes "hidden.deb", and a name made only of dots ends up empty and takes the
    // default.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("pellux-update") : name.left(128);
}

} // namespace

NetworkUpdateTransport::NetworkUpdateTransport(QString downloadFolder, QString userAgent, QObject* parent)
    : UpdateTransport(parent)
    , m_downloadFolder(std::move(downloadFolder))
    , m_userAgent(std::move(userAgent))
{
}

NetworkUpdateTransport::~NetworkUpdateTransport()
{
    // Aborts a running reply and deletes a half-written package so nothing partial is left behind.
    cancel();
}

void NetworkUpdateTransport::fetchFeed(const QUrl& url)
{
    // The feed body from any earlier fetch is dropped so the fetched bytes belong to this request
    // alone.
    cancel();
    m_body.clear();
    send(url, Kind::feed, UpdateFeed::maxFeedBytes);
}

void NetworkUpdateTransport::downloadPackage(const QUrl& url, qint64 size)
{
    cancel();
    // The digest must cover only this download's bytes.
    m_hash.reset();
    if (const QString problem = openPackageFile(url); !problem.isEmpty()) {
        emit packageFailed(problem);
        return;
    }
    // The limit doubles as the exact size required at the end. For example, an announced size of
    // 10 MB under the cap gives a limit of 10 MB, and onFinished accepts only exactly 10 MB.
    send(url, Kind::package, std::min(size, UpdateFeed::maxPackageBytes));
}

void NetworkUpdateTransport::cancel()
{
    if (QNetworkReply* reply = m_reply.data()) {
        // m_reply is cleared and the reply disconnected before the abort, so the finished signal
        // that abort raises never reaches onFinished. deleteLater is used because cancel can run
        // inside one of this reply's own signals, through failWith.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    discardPackageFile();
}

QString NetworkUpdateTransport::packagePath() const
{
    return m_file ? m_file->fileName() : QString();
}

QNetworkReply* NetworkUpdateTransport::send(const QUrl& url, Kind kind, qint64 limit)
{
    // Made at the first check, so a Pellux that never checks never sets up networking.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // This policy refuses redirects from https to http, and together with the maximum it yields
    // the redirect errors that messageFor names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    // A transfer that stays silent for this long is aborted; messageFor reports the cancelled
    // operation as a timeout.
    request.setTransferTimeout(stallTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    m_kind = kind;
    m_limit = limit;
    // The counters are reset on each request, because the limit check compares against them.
    m_received = 0;
    m_reply = m_network->get(request);
    // Caps how much Qt buffers ahead of the reads, so an oversized body is not held in memory
    // before the limit check sees it.
    m_reply->setReadBufferSize(64 * 1024);
    // Headers arrive with metaDataChanged, so a Content-Length over the limit fails the transfer
    // before any body is read.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply)
            withinLimit(m_reply);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &NetworkUpdateTransport::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkUpdateTransport::onFinished);
    return m_reply;
}

// An answer announcing more than the limit is refused before its body is read.
bool NetworkUpdateTransport::withinLimit(QNetworkReply* reply)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Redirect answers are exempt from the announced-length check because their body is never
    // kept; the count of bytes received is still checked.
    const bool redirect = status >= 300 && status < 400;
    if (m_received > m_limit || (!redirect && announced.isValid() && announced.toLongLong() > m_limit)) {
        failWith(tooLargeMessage());
        return false;
    }
    return true;
}

void NetworkUpdateTransport::onReadyRead()
{
    if (!m_reply)
        return;
    // With a limit of 100 and 90 bytes received, this reads at most 11 bytes. Getting all 11 makes
    // the count 101, which exceeds the limit and fails the transfer, and no more than that is ever
    // taken.
    const QByteArray chunk = m_reply->read(m_limit - m_received + 1);
    m_received += chunk.size();
    if (!withinLimit(m_reply))
        return;
    if (m_kind == Kind::feed) {
        m_body += chunk;
        return;
    }
    m_hash.addData(chunk);
    if (m_file->write(chunk) != chunk.size()) {
        failWith(QStringLiteral("The update could not be saved: %1").arg(m_file->errorString()));
        return;
    }
    // The total reported is the limit, which is the expected package size.
    emit downloadProgress(m_received, m_limit);
}

void NetworkUpdateTransport::onFinished()
{
    QNetworkReply* reply = m_reply.data();
    if (!reply)
        return;
    // Whatever is still buffered counts against the limit too.
    while (m_reply && reply->bytesAvailable() > 0)
        onReadyRead();
    // A drained chunk can fail the transfer, which clears m_reply.
    if (!m_reply)
        return;
    // Cleared before any signal is emitted, so a handler that calls cancel or starts a new
    // transfer does not abort this finished reply.
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Statuses of 300 or more include redirects that were not followed.
    if (reply->error() != QNetworkReply::NoError || status >= 300) {
        const QString message = messageFor(*reply);
        discardPackageFile();
        emit m_kind == Kind::feed ? feedFailed(message) : packageFailed(message);
        return;
    }
    if (m_kind == Kind::feed) {
        emit feedFetched(std::exchange(m_body, {}));
        return;
    }
    // A short body, or a flush that fails, discards the file.
    if (m_received != m_limit || !m_file->flush()) {
        discardPackageFile();
        emit packageFailed(QStringLiteral("The update's download is incomplete. Please try again."));
        return;
    }
    const QString path = m_file->fileName();
    m_file->close();
    // The file is closed and released before the signal, so a later cancel cannot delete the
    // finished package.
    m_file.reset();
    emit packageDownloaded(path, m_hash.result());
}

void NetworkUpdateTransport::failWith(const QString& message)
{
    const Kind kind = m_kind;
    // cancel aborts the reply and deletes any partial package before the failure is reported.
    cancel();
    emit kind == Kind::feed ? feedFailed(message) : packageFailed(message);
}

QString NetworkUpdateTransport::openPackageFile(const QUrl& url)
{
    QDir folder(m_downloadFolder);
    // Owner-only permissions are applied every time, including to a folder that already exists.
    if (!folder.mkpath(QStringLiteral("."))
        || !QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("Pellux could not make a folder for the update in %1.").arg(m_downloadFolder);
    const QString path = folder.filePath(packageFileName(url));
    // Any earlier file of this name is removed first, since NewOnly refuses to open an existing
    // file.
    QFile::remove(path);
    m_file = std::make_unique<QFile>(path);
    // NewOnly: a file that appeared in between, or a link, is never written through.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString problem = QStringLiteral("The update could not be saved: %1").arg(m_file->errorString());
        m_file.reset();
        return problem;
    }
    return {};
}

void NetworkUpdateTransport::discardPackageFile()
{
    if (!m_file)
        return;
    m_file->close();
    // A partial or failed package is deleted from disk, not just closed.
    m_file->remove();
    m_file.reset();
}
