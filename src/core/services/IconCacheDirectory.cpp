/*
 * Keeps icon PNGs in one flat directory, each named "<bundle id>-<fingerprint>.png" with a
 * fingerprint of 16 lowercase hex characters. Callers build a key with key(), then read or write
 * that key's file. After a write, removeStaleFiles deletes the same bundle's other fingerprints.
 * removeLegacyFiles deletes every PNG whose name does not end in a valid fingerprint.
 */
#include "IconCacheDirectory.h"

#include "core/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Same length as the fingerprint IconFingerprint produces; names with any other length are not
// treated as cache files.
constexpr qsizetype fingerprintLength = 16;
const QString pngSuffix = QStringLiteral(".png");
// A 64 x 64 PNG takes a few kilobytes.
constexpr qint64 maxFileSize = 1024 * 1024;

} // namespace

IconCacheDirectory::IconCacheDirectory(QString path)
    : m_path(std::move(path))
{
    // The result is ignored; if the directory cannot be made, reads return null images and writes
    // log an error.
    QDir().mkpath(m_path);
}

QString IconCacheDirectory::defaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // With no known cache location the icons go under the temporary directory instead.
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + QStringLiteral("/pellux/icons");
}

bool IconCacheDirectory::isUsableBundleID(const QString& bundleID)
{
    // The id becomes a file-name prefix, so a slash, which would point into another directory, and
    // a NUL are refused, as is an empty id.
    return !bundleID.isEmpty() && !bundleID.contains(u'/') && !bundleID.contains(QChar(0));
}

QString IconCacheDirectory::key(const QString& bundleID, const QString& fingerprint)
{
    // For example, "org.example.App" and "0123456789abcdef" give
    // "org.example.App-0123456789abcdef".
    return bundleID + u'-' + fingerprint;
}

QString IconCacheDirectory::fileName(const QString& key)
{
    return key + pngSuffix;
}

bool IconCacheDirectory::isCacheFile(const QString& name, const QString& bundleID)
{
    const QString prefix = bundleID + u'-';
    // The length test keeps ids that extend one another apart: for bundle "a" the prefix is "a-",
    // so a name must be 2+16+4 = 22 characters, and "a-b-<fingerprint>.png" (24 characters) of
    // bundle "a-b" is not taken as one of "a".
    return name.size() == prefix.size() + fingerprintLength + pngSuffix.size() && name.startsWith(prefix)
        && name.endsWith(pngSuffix) && isFingerprint(QStringView(name).sliced(prefix.size(), fingerprintLength));
}

bool IconCacheDirectory::isFingerprint(QStringView text)
{
    // Only lowercase digits, which is the form QByteArray::toHex produces.
    return text.size() == fingerprintLength && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

QImage IconCacheDirectory::read(const QString& key) const
{
    // Pellux writes these files itself; still, only a regular file of an icon's size is opened, so
    // that whatever else was put there cannot block or flood the reader.
    const QString path = QDir(m_path).filePath(fileName(key));
    const QFileInfo info(path);
    // A missing file gives a null image here; an undecodable one gives a null QImage below, so
    // callers test isNull.
    if (!info.isFile() || info.size() > maxFileSize)
        return {};
    return QImage(path, "PNG");
}

void IconCacheDirectory::write(const QString& key, const QByteArray& png) const
{
    QFile file(QDir(m_path).filePath(fileName(key)));
    // Success needs every byte written; a failed open or a short write is logged.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size())
        return;
    qCCritical(lcIcons, "Failed to write icon cache for %s: %s", qUtf8Printable(fileName(key)),
        qUtf8Printable(file.errorString()));
}

void IconCacheDirectory::removeStaleFiles(const QString& bundleID, const QString& keepName) const
{
    // A bundle's file with no fingerprint at all also counts as stale.
    const QString unfingerprinted = bundleID + pngSuffix;
    for (const QString& name : fileNames()) {
        // keepName spares the file that was just written.
        if (name != keepName && (name == unfingerprinted || isCacheFile(name, bundleID)))
            remove(name);
    }
}

void IconCacheDirectory::removeLegacyFiles() const
{
    for (const QString& name : fileNames()) {
        if (!name.endsWith(pngSuffix))
            continue;
        const QStringView stem = QStringView(name).chopped(pngSuffix.size());
        const qsizetype dash = stem.lastIndexOf(u'-');
        // For example "app.png" and "app-ABC.png" are deleted, and "app-0123456789abcdef.png"
        // stays; non-PNG files are skipped above.
        if (dash < 0 || !isFingerprint(stem.sliced(dash + 1)))
            remove(name);
    }
}

QStringList IconCacheDirectory::fileNames() const
{
    // Hidden is included so dot-files are swept too.
    return QDir(m_path).entryList(QDir::Files | QDir::Hidden);
}

void IconCacheDirectory::remove(const QString& name) const
{
    QFile::remove(QDir(m_path).filePath(name));
}
