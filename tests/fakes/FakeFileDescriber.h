#pragma once

#include "core/ports/FileDescribing.h"

// Names every path "Look of <file name>" with a small red icon, except files named "noicon...",
// which get no icon. Safe to ask from worker threads.
class FakeFileDescriber : public FileDescribing {
public:
    FileDescription describe(const QString& path) const override
    {
        const QString file = path.section(u'/', -1);
        QImage icon;
        if (!file.startsWith(QLatin1String("noicon"))) {
            icon = QImage(8, 8, QImage::Format_ARGB32);
            icon.fill(Qt::red);
        }
        return { QStringLiteral("Look of ") + file, icon };
    }
};
