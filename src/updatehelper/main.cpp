// Pellux's update helper: one transfer of the update feed or of a package, reported on standard
// output as the protocol says, so the bar itself never loads the network stack.

#include "NetworkUpdateTransport.h"

#include "platform/updates/UpdateHelperProtocol.h"

#include <QCoreApplication>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

// Each write is flushed so the parent reading the pipe sees every line as soon as it is written.
void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Qt's own warnings go to standard error too, marked apart from the error line Pellux shows.
void logToStandardError(QtMsgType, const QMessageLogContext&, const QString& message)
{
    write(stderr, "log: " + message.toUtf8() + '\n');
}

// The message is collapsed to a single line so that it forms one protocol line. The exit code
// becomes the return value of app.exec.
void finish(int exitCode, const QString& error = {})
{
    if (!error.isEmpty())
        write(stderr, UpdateHelperProtocol::errorLine + error.simplified().toUtf8() + '\n');
    QCoreApplication::exit(exitCode);
}

void fetchFeed(NetworkUpdateTransport& transport, const QUrl& url)
{
    // The feed body goes to standard output unchanged, with nothing else written around it.
    QObject::connect(&transport, &UpdateTransport::feedFetched, [](const QByteArray& body) {
        write(stdout, body);
        finish(0);
    });
    QObject::connect(&transport, &UpdateTransport::feedFailed, [](const QString& message) { finish(1, message); });
    transport.fetchFeed(url);
}

void downloadPackage(NetworkUpdateTransport& transport, const QUrl& url, qint64 size)
{
    using namespace UpdateHelperProtocol;
    QObject::connect(&transport, &UpdateTransport::downloadProgress, [](qint64 received, qint64 total) {
        write(stdout, progressLine + QByteArray::number(received) + ' ' + QByteArray::number(total) + '\n');
    });
    QObject::connect(&transport, &UpdateTransport::packageDownloaded, [](const QString&, const QByteArray& sha256) {
        // A 32-byte SHA-256 is written as 64 hex characters.
        write(stdout, doneLine + sha256.toHex() + '\n');
        finish(0);
    });
    QObject::connect(&transport, &UpdateTransport::packageFailed, [](const QString& message) { finish(1, message); });
    transport.downloadPackage(url, size);
    // The path is printed only if the package file opened; otherwise it is empty, packageFailed
    // has already fired, and the exit is pending.
    if (const QString path = transport.packagePath(); !path.isEmpty())
        write(stdout, fileLine + path.toUtf8() + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    // A helper whose Pellux is gone has no one to report to.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    qInstallMessageHandler(logToStandardError);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString command = arguments.value(0);
    // StrictMode rejects malformed URLs, which then fall through to the usage message.
    const QUrl url(arguments.value(1), QUrl::StrictMode);
    bool sizeOk = false;
    const qint64 size = arguments.value(2).toLongLong(&sizeOk);

    // The feed command takes exactly a URL and a user agent; no download folder is needed.
    if (command == QLatin1String(UpdateHelperProtocol::feedCommand) && arguments.size() == 3 && url.isValid()) {
        NetworkUpdateTransport transport({}, arguments[2]);
        // Queued so the transfer starts only once the event loop is running, so an exit requested
        // by finish always reaches a live loop.
        QMetaObject::invokeMethod(
            &app, [&] { fetchFeed(transport, url); }, Qt::QueuedConnection);
        return app.exec();
    }
    // The package command needs a URL, a size that parses as positive, a folder and a user agent.
    if (command == QLatin1String(UpdateHelperProtocol::packageCommand) && arguments.size() == 5 && url.isValid()
        && sizeOk && size > 0) {
        NetworkUpdateTransport transport(arguments[3], arguments[4]);
        QMetaObject::invokeMethod(
            &app, [&] { downloadPackage(transport, url, size); }, Qt::QueuedConnection);
        return app.exec();
    }
    write(stderr,
        QByteArray(UpdateHelperProtocol::errorLine)
            + "usage: pellux-update-helper feed URL USER_AGENT | package URL SIZE FOLDER USER_AGENT\n");
    // Exit code 2 marks a usage error, while 1 marks a failed transfer.
    return 2;
}
