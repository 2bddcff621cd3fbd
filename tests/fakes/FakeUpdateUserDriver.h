/*
 * Records each screen the update flow asks for as one string in `shown`, in call order, so a test
 * can compare the whole sequence. Only the display version, installed version or failure message
 * is kept; the other arguments are ignored.
 */
#pragma once

#include "core/features/updates/UpdateItem.h"
#include "core/features/updates/UpdateUserDriver.h"

#include <QStringList>

// The update window as a list of what it was asked to show.
class FakeUpdateUserDriver : public UpdateUserDriver {
public:
    void showChecking() override { shown.append(QStringLiteral("checking")); }
    void showUpdateFound(const UpdateItem& item, const QString&) override
    {
        shown.append(QStringLiteral("found ") + item.displayVersion);
    }
    void showUpToDate(const QString&) override { shown.append(QStringLiteral("upToDate")); }
    void showFailure(const QString& message) override { shown.append(QStringLiteral("failure: ") + message); }
    // Byte counts are dropped, so repeated progress calls add identical "downloading" entries.
    void showDownloading(qint64, qint64) override { shown.append(QStringLiteral("downloading")); }
    void showInstalling() override { shown.append(QStringLiteral("installing")); }
    void showInstalled(const QString& version) override { shown.append(QStringLiteral("installed ") + version); }
    void dismiss() override { shown.append(QStringLiteral("dismissed")); }

    QStringList shown;
};
