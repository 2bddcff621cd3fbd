#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads files whose path or content comes from outside Pellux (other programs, the user's folders).
// Such a path may name a FIFO, a device or a huge file: opening never blocks, only regular files are
// read, and never more than a cap.
namespace RegularFile {

enum class Failure {
    Missing, // no such file
    Unreadable, // exists, but may not be opened or read
    NotRegular, // a FIFO, socket, device or folder
    TooLarge, // longer than the cap
};

struct Result {
    std::optional<QByteArray> content;
    Failure failure = Failure::Missing; // when there is no content

    explicit operator bool() const { return content.has_value(); }
};

Result read(const QString& path, qint64 maxBytes);
// The content, or an empty array for any failure.
QByteArray readOrEmpty(const QString& path, qint64 maxBytes);

} // namespace RegularFile
