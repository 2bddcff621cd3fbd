/*
 * Carries out feed fetches and package downloads by running the update helper as a child QProcess,
 * one transfer at a time. start() ends any running transfer, resets the per-transfer state and
 * connects the process's signals. onOutput() gathers standard output, whole for a feed and line by
 * line for a package, where file, progress and done lines set the path, progress and SHA-256.
 * onFinished() turns a clean exit into feedFetched or packageDownloaded; fail() and cancel() end
 * the process and remove any partial package. A null m_process marks the transfer as over, and
 * each handler checks it after every step that can emit.
 */
#include "HelperUpdateTransport.h"
#include "UpdateHelperProtocol.h"

#include "core/features/updates/UpdateFeed.h"
#include "platform/posix/HelperProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A line longer than this is not one the helper writes.
constexpr qsizetype maxLineBytes = 4096;

QString brokenHelperMessage()
{
    return QStringLiteral("Pellux's update helper stopped unexpectedly. Please try again.");
}

} // namespace

HelperUpdateTransport::HelperUpdateTransport(
    QString helperPath, QString downloadFolder, QString userAgent, QObject* parent)
    : UpdateTransport(parent)
    , m_helperPath(std::move(helperPath))
    , m_downloadFolder(std::move(downloadFolder))
    , m_userAgent(std::move(userAgent))
{
}

HelperUpdateTransport::~HelperUpdateTransport()
{
    // Ending the helper here also removes a partly written package.
    cancel();
}

QString HelperUpdateTransport::findHelper(const QString& installedFolder)
{
    return helperProgramPath(QString::fromLatin1(UpdateHelperProtocol::helperName), installedFolder);
}

void HelperUpdateTransport::fetchFeed(const QUrl& url)
{
    // The URL and user agent go as separate arguments, so no shell parses them.
    start(Kind::feed,
        { QString::fromLatin1(UpdateHelperProtocol::feedCommand), url.toString(QUrl::FullyEncoded), m_userAgent });
}

void HelperUpdateTransport::downloadPackage(const QUrl& url, qint64 size)
{
    // The helper is given at most UpdateFeed::maxPackageBytes, whatever size the feed claims.
    start(Kind::package,
        { QString::fromLatin1(UpdateHelperProtocol::packageCommand), url.toString(QUrl::FullyEncoded),
            QString::number(std::min(size, UpdateFeed::maxPackageBytes)), m_downloadFolder, m_userAgent });
}

void HelperUpdateTransport::cancel()
{
    QProcess* process = m_process.data();
    if (!process)
        return;
    // Cleared first, so handlers reached from here on see the transfer as over.
    m_process = nullptr;
    // Disconnected so that onOutput, onFinished and onStartFailed no longer fire for this process
    // as it ends.
    process->disconnect(this);
    // The path of the package may still be waiting to be read.
    if (m_kind == Kind::package) {
        // The buffered tail is prepended because it may hold the start of the file line that names
        // the partial package.
        for (const QByteArray& line : (m_output + process->readAllStandardOutput()).split('\n'))
            notePackagePath(line);
    }
    endHelperProcess(process);
    removePartialPackage();
}

void HelperUpdateTransport::start(Kind kind, const QStringList& arguments)
{
    // At most one helper runs: any running transfer is ended before the next starts.
    cancel();
    m_kind = kind;
    m_output.clear();
    m_packagePath.clear();
    m_sha256.clear();
    m_process = new QProcess(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &HelperUpdateTransport::onOutput);
    connect(m_process, &QProcess::finished, this, &HelperUpdateTransport::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &HelperUpdateTransport::onStartFailed);
    m_process->start(m_helperPath, arguments);
}

void HelperUpdateTransport::onOutput()
{
    if (!m_process)
        return;
    m_output += m_process->readAllStandardOutput();
    if (m_kind == Kind::feed) {
        // The helper holds the feed to its limit; more means it is not our helper talking.
        if (m_output.size() > UpdateFeed::maxFeedBytes)
            fail(brokenHelperMessage());
        return;
    }
    qsizetype end;
    // m_process is checked on each pass because a slot connected to downloadProgress may cancel
    // the transfer.
    while (m_process && (end = m_output.indexOf('\n')) >= 0) {
        // Example: a buffer of "progress 10 20\nfi" handles "progress 10 20" and keeps "fi" for
        // the next read.
        const QByteArray line = m_output.left(end);
        m_output.remove(0, end + 1);
        onPackageLine(line);
    }
    // Only an unfinished line remains here, so more than maxLineBytes is longer than any line the
    // helper writes.
    if (m_process && m_output.size() > maxLineBytes)
        fail(brokenHelperMessage());
}

void HelperUpdateTransport::onPackageLine(const QByteArray& line)
{
    using namespace UpdateHelperProtocol;
    if (line.startsWith(fileLine)) {
        notePackagePath(line);
    } else if (line.startsWith(progressLine)) {
        // sizeof counts the terminating NUL, hence the minus one; "progress 512 2048" gives 512 of
        // 2048.
        const QList<QByteArray> numbers = line.mid(qsizetype(sizeof(progressLine) - 1)).split(' ');
        if (numbers.size() == 2)
            emit downloadProgress(numbers[0].toLongLong(), numbers[1].toLongLong());
    } else if (line.startsWith(doneLine)) {
        // Hex that does not decode to 32 bytes is rejected later in onFinished.
        m_sha256 = QByteArray::fromHex(line.mid(qsizetype(sizeof(doneLine) - 1)));
    }
}

// Only a file in the download folder is ever taken for the package, or removed as one.
void HelperUpdateTransport::notePackagePath(const QByteArray& line)
{
    const QByteArray prefix(UpdateHelperProtocol::fileLine);
    if (!line.startsWith(prefix))
        return;
    // Example: with the download folder /d, "file /d/p.deb" is kept, while "file /d/sub/p.deb" or
    // a relative path is ignored.
    const QFileInfo file(QString::fromUtf8(line.mid(prefix.size())));
    if (file.isAbsolute() && file.absolutePath() == QDir(m_downloadFolder).absolutePath())
        m_packagePath = file.absoluteFilePath();
}

void HelperUpdateTransport::onFinished(int exitCode, QProcess::ExitStatus status)
{
    QProcess* process = m_process.data();
    if (!process)
        return;
    // Output still buffered at exit is handled first; that may fail the transfer, which the next
    // check catches.
    onOutput();
    if (!m_process)
        return;
    // A crash or non-zero exit becomes a failure carrying the helper's error line.
    if (status != QProcess::NormalExit || exitCode != 0) {
        fail(failureMessage(*process));
        return;
    }
    // Detached before anything is emitted, so a slot may start the next transfer without
    // cancelling this finished one.
    m_process = nullptr;
    process->deleteLater();
    if (m_kind == Kind::feed) {
        emit feedFetched(std::exchange(m_output, {}));
        return;
    }
    // A package counts only with a path inside the download folder and a 32-byte SHA-256 from a
    // done line.
    if (m_packagePath.isEmpty() || m_sha256.size() != 32) {
        removePartialPackage();
        emit packageFailed(brokenHelperMessage());
        return;
    }
    emit packageDownloaded(std::exchange(m_packagePath, {}), m_sha256);
}

void HelperUpdateTransport::onStartFailed(QProcess::ProcessError error)
{
    // Only a failure to start is handled here; a helper that started and then crashed ends in
    // onFinished.
    if (error == QProcess::FailedToStart && m_process)
        fail(QStringLiteral("Pellux's update helper could not be started (%1).").arg(m_helperPath));
}

// The helper's last error line; Qt's own warnings may come before it.
QString HelperUpdateTransport::failureMessage(QProcess& process) const
{
    // Only the last maxLineBytes of standard error are searched; "warning\nerror: Disk full\n"
    // gives "Disk full".
    const QByteArray errors = process.readAllStandardError().right(maxLineBytes);
    const QByteArray marker(UpdateHelperProtocol::errorLine);
    const qsizetype at = errors.lastIndexOf(marker);
    if (at < 0)
        return brokenHelperMessage();
    const QByteArray rest = errors.mid(at + marker.size());
    // With no newline after the marker, indexOf gives -1 and left(-1) keeps the whole rest.
    const QString message = QString::fromUtf8(rest.left(rest.indexOf('\n'))).trimmed();
    return message.isEmpty() ? brokenHelperMessage() : message;
}

void HelperUpdateTransport::fail(const QString& message)
{
    const Kind kind = m_kind;
    cancel();
    // Emitted after the process has ended, so a slot may start a new transfer at once.
    emit kind == Kind::feed ? feedFailed(message) : packageFailed(message);
}

void HelperUpdateTransport::removePartialPackage()
{
    // The path is cleared as it is removed, so a second call removes nothing.
    if (!m_packagePath.isEmpty())
        QFile::remove(std::exchange(m_packagePath, {}));
}
