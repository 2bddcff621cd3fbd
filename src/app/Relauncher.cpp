/*
 * Builds the arguments a relaunched process gets, starts that process detached, and lets it poll
 * for the old process to end. relaunch() passes a one-second delay and its own pid, request()
 * accepts only that four-argument shape back, and waitForExit() asks hasEnded() every 50 ms.
 */
#include "Relauncher.h"

#include "platform/posix/RegularFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace Relauncher {

namespace {

constexpr int maxDelaySeconds = 10;

bool hasEnded(qint64 pid)
{
    // Signal 0 only tests whether the pid exists; ESRCH means it is gone, while other errors fall
    // through to the /proc check.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    // "PID (name) STATE ...": the name may hold spaces and parentheses, the state follows the last one.
    const QByteArray stat = RegularFile::readOrEmpty(QStringLiteral("/proc/%1/stat").arg(pid), 4096);
    const qsizetype close = stat.lastIndexOf(')');
    // close + 2 skips the ')' and the space after it: in "12 (a) b) Z 1" the last ')' is followed
    // by " Z", a zombie. An unreadable stat counts as not ended.
    return close >= 0 && stat.size() > close + 2 && stat.at(close + 2) == 'Z';
}

} // namespace

QStringList arguments(qint64 previousPid)
{
    return { QString::fromLatin1(delayOption), QStringLiteral("1"), QString::fromLatin1(afterOption),
        QString::number(previousPid) };
}

bool relaunch(const QString& executable)
{
    return QProcess::startDetached(executable, arguments(QCoreApplication::applicationPid()));
}

std::optional<Request> request(const QStringList& args)
{
    if (args.size() != 4 || args[0] != QLatin1String(delayOption) || args[2] != QLatin1String(afterOption))
        return std::nullopt;
    bool delayOk = false;
    bool pidOk = false;
    const int delay = args[1].toInt(&delayOk);
    const qint64 pid = args[3].toLongLong(&pidOk);
    if (!delayOk || !pidOk || pid <= 0)
        return std::nullopt;
    // The delay is clamped to 0..10 seconds, so "30" gives 10 and "-5" gives 0; the pid must be
    // positive.
    return Request { qBound(0, delay, maxDelaySeconds), pid };
}

bool waitForExit(qint64 pid, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!hasEnded(pid)) {
        // The time is checked only after a poll, so a zero timeout still checks the process once.
        if (timer.elapsed() >= timeout.count())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace Relauncher
