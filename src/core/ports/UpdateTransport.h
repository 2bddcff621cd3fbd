#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

// Fetches the update feed and downloads packages. One request of each kind at a time: a new one
// replaces the running one, whose answer never comes. Every failure carries a sentence for the user.
class UpdateTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void fetchFeed(const QUrl& url) = 0;
    // Stores the package in a folder only the user can read; more than `size` bytes is a failure.
    virtual void downloadPackage(const QUrl& url, qint64 size) = 0;
    virtual void cancel() = 0;

signals:
    void feedFetched(const QByteArray& body);
    void feedFailed(const QString& message);
    void downloadProgress(qint64 received, qint64 total);
    // `sha256` is the digest of the bytes written to `path`.
    void packageDownloaded(const QString& path, const QByteArray& sha256);
    void packageFailed(const QString& message);
};
