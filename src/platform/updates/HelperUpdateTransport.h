#pragma once

#include "core/ports/UpdateTransport.h"

#include <QPointer>
#include <QProcess>

// Runs each transfer in Pellux's update helper, a process of its own, so the network stack and
// TLS never load into the bar for a check or two a day, and a hostile server talks to a process
// that holds nothing else.
class HelperUpdateTransport : public UpdateTransport {
    Q_OBJECT
public:
    // Packages are stored in `downloadFolder`.
    HelperUpdateTransport(QString helperPath, QString downloadFolder, QString userAgent, QObject* parent = nullptr);
    ~HelperUpdateTransport() override;

    // Beside Pellux's own binary (a build folder, a relocated install), else in `installedFolder`.
    static QString findHelper(const QString& installedFolder);

    void fetchFeed(const QUrl& url) override;
    void downloadPackage(const QUrl& url, qint64 size) override;
    void cancel() override;

private:
    enum class Kind { feed, package };

    void start(Kind kind, const QStringList& arguments);
    void onOutput();
    void onPackageLine(const QByteArray& line);
    void notePackagePath(const QByteArray& line);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onStartFailed(QProcess::ProcessError error);
    QString failureMessage(QProcess& process) const;
    void fail(const QString& message);
    void removePartialPackage();

    QString m_helperPath;
    QString m_downloadFolder;
    QString m_userAgent;
    QPointer<QProcess> m_process;
    Kind m_kind = Kind::feed;
    QByteArray m_output;
    QString m_packagePath;
    QByteArray m_sha256;
};
