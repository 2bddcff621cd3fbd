#pragma once

#include "core/ports/UpdateTransport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The update feed and packages over HTTP(S) with Qt Network: a few redirects at most and never
// from https to http, an answer that stalls is given up, and an answer larger than announced or
// allowed is cut off as soon as it grows past its limit, so a hostile server cannot fill memory
// or the disk.
class NetworkUpdateTransport : public UpdateTransport {
    Q_OBJECT
public:
    static constexpr int maxRedirects = 5;
    static constexpr int stallTimeoutMs = 30'000;

    // Packages are stored in `downloadFolder`, made readable by the user alone.
    explicit NetworkUpdateTransport(QString downloadFolder, QString userAgent, QObject* parent = nullptr);
    ~NetworkUpdateTransport() override;

    void fetchFeed(const QUrl& url) override;
    void downloadPackage(const QUrl& url, qint64 size) override;
    void cancel() override;

    // Where the running download is being written; empty when none is.
    QString packagePath() const;

private:
    enum class Kind { feed, package };

    QNetworkReply* send(const QUrl& url, Kind kind, qint64 limit);
    bool withinLimit(QNetworkReply* reply);
    void onReadyRead();
    void onFinished();
    void failWith(const QString& message);
    QString openPackageFile(const QUrl& url);
    void discardPackageFile();

    QString m_downloadFolder;
    QString m_userAgent;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    Kind m_kind = Kind::feed;
    qint64 m_limit = 0;
    qint64 m_received = 0;
    QByteArray m_body;
    std::unique_ptr<QFile> m_file;
    QCryptographicHash m_hash { QCryptographicHash::Sha256 };
};
