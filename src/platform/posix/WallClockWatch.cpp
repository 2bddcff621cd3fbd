/*
 * Turns two outside events into one clockChanged signal: the wall clock being set, and the time
 * zone file changing. A CLOCK_REALTIME timerfd, armed far in the future with cancel-on-set,
 * becomes readable with ECANCELED when the clock is set, and a QSocketNotifier reports that to
 * onClockTimer. A QFileSystemWatcher on the zone file's folder calls onZoneFolderChanged, which
 * compares a fingerprint of the file against the one saved at start. start must run before any
 * signal can come, and stop undoes it.
 */
#include "WallClockWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// 2200-01-01: a wall-clock time the timer never reaches.
constexpr time_t farFuture = 7'258'118'400;

} // namespace

WallClockWatch::WallClockWatch(QString zoneFile, QObject* parent)
    : ClockEvents(parent)
    , m_zoneFile(std::move(zoneFile))
{
}

WallClockWatch::~WallClockWatch()
{
    stop();
}

void WallClockWatch::start()
{
    // A second start does nothing while either watch exists. If timerfd_create fails, only the
    // zone file is watched.
    if (m_timerFd >= 0 || m_folderWatch)
        return;
    // Wrapped in the m_timerFd >= 0 check below, a failure here just leaves m_notifier null.
    m_timerFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_notifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatch::onClockTimer);
        armClockTimer();
    }
    m_zoneIdentity = zoneIdentity();
    m_folderWatch = new QFileSystemWatcher(this);
    // The file itself is replaced, not written: a watch on it would follow the old file away.
    m_folderWatch->addPath(QFileInfo(m_zoneFile).absolutePath());
    connect(m_folderWatch, &QFileSystemWatcher::directoryChanged, this, &WallClockWatch::onZoneFolderChanged);
}

void WallClockWatch::stop()
{
    // The notifier is deleted before the descriptor is closed, so the event loop never waits on a
    // closed or reused fd. Calling stop a second time is harmless.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_timerFd >= 0)
        ::close(m_timerFd);
    m_timerFd = -1;
    delete m_folderWatch;
    m_folderWatch = nullptr;
}

// A timer far in the future that the kernel cancels when the clock is set.
void WallClockWatch::armClockTimer()
{
    itimerspec far {};
    far.it_value.tv_sec = farFuture;
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void WallClockWatch::onClockTimer()
{
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_timerFd, &expirations, sizeof expirations);
    // Only a cancelled timer counts as a clock change; any other result, such as EAGAIN, is
    // ignored. The timer is armed again before the signal goes out, so the next change of the
    // clock is caught too.
    if (got < 0 && errno == ECANCELED) {
        armClockTimer();
        emit clockChanged();
    }
}

void WallClockWatch::onZoneFolderChanged()
{
    QByteArray identity = zoneIdentity();
    // Other files in the folder changing leave the fingerprint as it was, and nothing is emitted.
    if (identity == m_zoneIdentity)
        return;
    m_zoneIdentity = std::move(identity);
    emit clockChanged();
}

QByteArray WallClockWatch::zoneIdentity() const
{
    const QByteArray path = QFile::encodeName(m_zoneFile);
    struct stat info { };
    // A missing zone file gives an empty fingerprint, so a change from missing to missing is not
    // reported.
    if (::stat(path.constData(), &info) != 0)
        return {};
    // stat follows links, so inode, mtime and size describe the file the link ends at.
    // symLinkTarget is empty when the zone file is not a link.
    return QFile::encodeName(QFileInfo(m_zoneFile).symLinkTarget()) + '|' + QByteArray::number(quint64(info.st_ino))
        + '|' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '|' + QByteArray::number(qint64(info.st_size));
}
