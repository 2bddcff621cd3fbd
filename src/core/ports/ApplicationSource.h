#pragma once

#include "core/models/InstalledApp.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <stop_token>

// Where installed applications come from. Called on worker threads, so implementations keep no
// mutable state.
class ApplicationSource {
public:
    virtual ~ApplicationSource() = default;

    // Every application entry, listed in menus or not (InstalledApp::isListed). Blocking; once
    // `stop` is requested it returns early with what it has, which the caller throws away.
    virtual QList<InstalledApp> scan(std::stop_token stop) const = 0;
    // The application entry in one file, such as a desktop file dropped on the bar: nothing when
    // the file is not one. Its bundleID is the file id when the file lies in one of the folders,
    // empty otherwise. Blocking.
    virtual std::optional<InstalledApp> readEntry(const QString& path) const = 0;
    // The folders whose changes call for a new scan, outermost first; some may not exist yet.
    virtual QStringList searchFolders() const = 0;
};
