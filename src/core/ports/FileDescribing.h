#pragma once

#include <QImage>
#include <QString>

// What the desktop shows for a file: its display name and icon.
struct FileDescription {
    QString name;
    // Null when the desktop has no icon for it.
    QImage icon;
};

// Names and icons of the user's files, folders and desktop entries, as a file manager shows them.
// Called from worker threads, so implementations must be safe for concurrent use.
class FileDescribing {
public:
    virtual ~FileDescribing() = default;

    // A path that no longer exists still gets a name and, where its name tells a type, an icon.
    virtual FileDescription describe(const QString& path) const = 0;
};
