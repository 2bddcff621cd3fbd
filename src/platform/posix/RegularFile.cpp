/*
 * Reads a file only if it opens without blocking, turns out to be a regular file and fits a byte
 * cap. read opens the path, checks the file through fstat and only then hands the descriptor to
 * readAll. Descriptor closes the file on every return path. readOrEmpty throws away the reason for
 * a failure.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// Builds a Result with no content, so its bool is false and only the failure tells why.
Result failed(Failure failure)
{
    Result result;
    result.failure = failure;
    return result;
}

// Owns an open descriptor and closes it once, when it goes out of scope; it cannot be copied, so
// the file is never closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Files under /proc say they are empty and are not; the loop reads until the end or the cap.
Result readAll(int fd, qint64 maxBytes)
{
    QByteArray content;
    char buffer[16384];
    while (true) {
        // A read cut short by a signal (EINTR) is tried again rather than taken as a failure.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(Failure::Unreadable);
        if (got == 0)
            break;
        // The cap is checked before each append, so a file of exactly maxBytes is kept. With a cap
        // of 10 and a first read of 12 bytes, 0 + 12 > 10 gives TooLarge.
        if (content.size() + got > maxBytes)
            return failed(Failure::TooLarge);
        content.append(buffer, got);
    }
    Result result;
    result.content = std::move(content);
    return result;
}

} // namespace

Result read(const QString& path, qint64 maxBytes)
{
    // Non-blocking, so that a FIFO opens at once instead of waiting for a writer.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return failed(errno == ENOENT || errno == ENOTDIR ? Failure::Missing : Failure::Unreadable);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return failed(Failure::Unreadable);
    if (!S_ISREG(info.st_mode))
        return failed(Failure::NotRegular);
    // Only a cheap early refusal: a /proc file reports a size of 0 and passes, so readAll still
    // enforces the cap.
    if (info.st_size > maxBytes)
        return failed(Failure::TooLarge);
    return readAll(fd.get(), maxBytes);
}

QByteArray readOrEmpty(const QString& path, qint64 maxBytes)
{
    return read(path, maxBytes).content.value_or(QByteArray());
}

} // namespace RegularFile
