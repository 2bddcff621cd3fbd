/*
 * Turns the desktop file path, the icon file path and the newer of their modification times into a
 * 16-character lowercase hex text. The three are joined into one text, hashed with SHA-256 and cut
 * to 16 characters, so editing, moving or replacing either file yields a new cache key.
 */
#include "IconFingerprint.h"

#include "core/ports/BundleFileReading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr int fingerprintLength = 16;

double latestModification(const QStringList& candidates, const BundleFileReading& files)
{
    // Stays 0 when no candidate gives a finite time.
    double latest = 0;
    bool found = false;
    for (const QString& path : candidates) {
        const std::optional<double> time = files.modificationTime(path);
        if (!time || !std::isfinite(*time))
            continue;
        // The first time found is taken as is, so times below 0 are not lost against the starting
        // 0.
        latest = found ? std::max(latest, *time) : *time;
        found = true;
    }
    return latest;
}

} // namespace

QString IconFingerprint::of(
    const QString& desktopFile, const std::optional<QString>& iconFile, const BundleFileReading& files)
{
    QStringList candidates { desktopFile };
    if (iconFile)
        candidates.append(*iconFile);
    const QByteArray digest = QCryptographicHash::hash(
        text(desktopFile, iconFile, latestModification(candidates, files)).toUtf8(), QCryptographicHash::Sha256);
    // SHA-256 gives 64 hex characters; only the first 16 are kept, the length IconCacheDirectory
    // checks for.
    return QString::fromLatin1(digest.toHex()).left(fingerprintLength);
}

QString IconFingerprint::text(
    const QString& desktopFile, const std::optional<QString>& iconFile, double latestModification)
{
    // An empty path stays empty instead of resolving to the current directory; "a/../b.desktop"
    // and "b.desktop" resolve and clean to the same text.
    const QString path = desktopFile.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(desktopFile).absoluteFilePath());
    // Four lines joined by newlines; the third is always empty.
    return QStringList { path, iconFile.value_or(QString()), QString(), formatSeconds(latestModification) }.join(u'\n');
}

QString IconFingerprint::formatSeconds(double seconds)
{
    // Fixed notation without a precision is the shortest text that round-trips.
    std::array<char, 400> buffer {};
    // For example 1700000000.5 gives "1700000000.5" and 3.0 gives "3".
    const auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
    // If the text does not fit the buffer, "0.0" is used.
    if (error != std::errc())
        return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // Whole numbers gain ".0", so 3 becomes "3.0"; "inf" and "nan" are left as they are.
    if (!text.contains(u'.') && std::isfinite(seconds))
        text += QStringLiteral(".0");
    return text;
}
