#pragma once

#include "UpdateChoice.h"

#include <QString>

struct UpdateItem;

// The updater's window, as the updater drives it. Each call replaces what the window shows and
// brings it up; the window answers through the updater (reply, cancel).
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;

    virtual void showChecking() = 0;
    virtual void showUpdateFound(const UpdateItem& item, const QString& currentVersion) = 0;
    virtual void showUpToDate(const QString& currentVersion) = 0;
    virtual void showFailure(const QString& message) = 0;
    virtual void showDownloading(qint64 received, qint64 total) = 0;
    virtual void showInstalling() = 0;
    virtual void showInstalled(const QString& version) = 0;
    // Closes the window, for a session that ended without anything left to say.
    virtual void dismiss() = 0;
};
