#pragma once

#include "core/ports/ApplicationSource.h"

#include <QHash>

// A fixed list of installed applications, and the entries of single files, arranged before a
// scan or a read starts (they run on a worker thread); no folders to watch.
class FakeApplicationSource : public ApplicationSource {
public:
    explicit FakeApplicationSource(QList<InstalledApp> apps = {})
        : apps(std::move(apps))
    {
    }

    QList<InstalledApp> scan(std::stop_token) const override { return apps; }
    std::optional<InstalledApp> readEntry(const QString& path) const override
    {
        const auto found = entries.constFind(path);
        return found == entries.cend() ? std::nullopt : std::optional(*found);
    }
    QStringList searchFolders() const override { return {}; }

    QList<InstalledApp> apps;
    // By path.
    QHash<QString, InstalledApp> entries;
};
