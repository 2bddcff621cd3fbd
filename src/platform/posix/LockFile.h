#pragma once

#include <QString>

#include <chrono>
#include <optional>

// An advisory lock (flock) on a file kept for that purpose, held while the object lives. Locks of
// separate objects exclude each other across processes and across threads of one process.
class LockFile {
public:
    // Waits at most `timeout` for the lock, creating the file when needed. Nothing when the lock
    // could not be had in time or the file cannot be used (not a regular file, no permission).
    static std::optional<LockFile> acquire(const QString& path, std::chrono::milliseconds timeout);

    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&&) = delete;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();

private:
    explicit LockFile(int fd);

    int m_fd;
};
