/*
 * Finds a process's working folder from its /proc entry. It reads the pid list in the main
 * thread's children file, tries the last pid listed, and uses the process's own cwd link when that
 * gives no folder.
 */
#include "ProcWorkingFolder.h"

#include "platform/posix/RegularFile.h"

#include <QFileInfo>

namespace ProcWorkingFolder {

namespace {

// A list of pids; far more children than any terminal has still fits.
constexpr qint64 maxChildrenSize = 64 * 1024;

// Resolves the cwd link and accepts it only when it points at an existing folder.
std::optional<QString> cwdOf(const QString& processFolder)
{
    const QString target = QFileInfo(processFolder + QStringLiteral("/cwd")).symLinkTarget();
    if (target.isEmpty() || !QFileInfo(target).isDir())
        return std::nullopt;
    return target;
}

} // namespace

std::optional<QString> of(qint32 pid, const QString& procRoot)
{
    if (pid <= 0)
        return std::nullopt;
    const QString self = procRoot + u'/' + QString::number(pid);
    const QList<QByteArray> children
        = RegularFile::readOrEmpty(self + QStringLiteral("/task/%1/children").arg(pid), maxChildrenSize)
              .simplified()
              .split(' ');
    // When the children file is empty or unreadable, split returns a single empty element, so
    // last() is safe and toInt reports not numeric.
    bool numeric = false;
    const qint32 youngest = children.last().toInt(&numeric);
    if (numeric && youngest > 0)
        if (const auto folder = cwdOf(procRoot + u'/' + QString::number(youngest)))
            return folder;
    return cwdOf(self);
}

} // namespace ProcWorkingFolder
