#pragma once

#include "AppVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// One release offered by the update feed.
struct UpdateItem {
    // As the feed writes it, for display: "2.1".
    QString displayVersion;
    AppVersion version;
    QString releaseNotes;
    QUrl packageUrl;
    qint64 packageSize = 0;
    // The SHA-256 digest of the package and the feed key's signature of that digest.
    QByteArray packageSha256;
    QByteArray packageSignature;

    bool operator==(const UpdateItem&) const = default;
};
