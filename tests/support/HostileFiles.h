#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

// Files that froze or flooded readers which trusted a path: a FIFO (an ordinary open waits for a
// writer for good), a link to one, a file far past any cap. Each helper makes the folders it needs.
namespace HostileFiles {

inline bool makeFolderOf(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

inline bool makeFifo(const QString& path)
{
    return makeFolderOf(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool makeLinkToFifo(const QString& link, const QString& fifo)
{
    return makeFifo(fifo) && makeFolderOf(link) && QFile::link(fifo, link);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!makeFolderOf(path))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `head` followed by filler up to `size` bytes, so that only the size makes it unreadable.
inline bool writeOversized(const QString& path, const QByteArray& head, qint64 size)
{
    QByteArray bytes = head;
    bytes.append(QByteArray(size - head.size(), '#'));
    return writeFile(path, bytes);
}

} // namespace HostileFiles
