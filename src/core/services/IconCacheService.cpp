/*
 * Answers icon requests on worker threads by trying the memory cache, then the disk cache, then
 * rendering through the loader. The key is the bundle id plus a fingerprint of the desktop and
 * icon files, so changed files miss the cache and get a fresh render. The Worker owns the readers
 * and both caches and is shared with each queued task, so the service can be destroyed while tasks
 * still run.
 */
#include "IconCacheService.h"

#include "Background.h"
#include "IconCacheDirectory.h"
#include "IconFingerprint.h"
#include "IconMemoryCache.h"
#include "core/ports/BundleFileReading.h"
#include "core/ports/IconLoading.h"

// Everything a request does off the main thread.
class IconCacheService::Worker {
public:
    // The directory is created by IconCacheDirectory's constructor, not here.
    Worker(std::shared_ptr<const BundleFileReading> files, std::shared_ptr<const IconLoading> loader, QString directory)
        : m_files(std::move(files))
        , m_loader(std::move(loader))
        , m_directory(std::move(directory))
    {
    }

    const IconCacheDirectory& directory() const { return m_directory; }

    QImage icon(const QString& bundleID, const QString& desktopFile, const QString& iconName) const
    {
        // The id becomes a file name, so an unusable one returns null before any file is touched.
        if (!IconCacheDirectory::isUsableBundleID(bundleID))
            return {};
        const std::optional<QString> iconFile = m_files->iconFile(iconName);
        // The fingerprint is made even without an icon file, so an icon cached earlier under the
        // same key can still be found.
        const QString key = IconCacheDirectory::key(bundleID, IconFingerprint::of(desktopFile, iconFile, *m_files));
        if (std::optional<QImage> image = m_memory.find(key))
            return *image;
        // A disk hit is copied into memory so the next request for this key skips the file.
        if (QImage image = m_directory.read(key); !image.isNull()) {
            m_memory.insert(key, image);
            return image;
        }
        // With no icon file there is nothing to render: null image, and nothing cached.
        return iconFile ? render(bundleID, key, *iconFile) : QImage();
    }

private:
    QImage render(const QString& bundleID, const QString& key, const QString& iconFile) const
    {
        // A failed load or decode returns null before anything is cached, so the next request
        // tries again.
        const std::optional<QByteArray> png = m_loader->loadIcon(iconFile);
        if (!png)
            return {};
        const QImage image = QImage::fromData(*png, "PNG");
        if (image.isNull())
            return {};
        // Order: memory first, then the file, then the sweep that keeps only the file just written
        // for this bundle.
        m_memory.insert(key, image);
        m_directory.write(key, *png);
        m_directory.removeStaleFiles(bundleID, IconCacheDirectory::fileName(key));
        return image;
    }

    std::shared_ptr<const BundleFileReading> m_files;
    std::shared_ptr<const IconLoading> m_loader;
    IconCacheDirectory m_directory;
    // Mutable so the const icon() path can fill it.
    mutable IconMemoryCache m_memory;
};

IconCacheService::IconCacheService(std::shared_ptr<const BundleFileReading> files,
    std::shared_ptr<const IconLoading> loader, WorkerPool& workers, const std::optional<QString>& cacheDirectory)
    : m_worker(std::make_shared<const Worker>(
        std::move(files), std::move(loader), cacheDirectory.value_or(IconCacheDirectory::defaultPath())))
    , m_workers(workers)
{
    // Runs at once on the constructing thread, before any request.
    m_worker->directory().removeLegacyFiles();
}

IconCacheService::~IconCacheService() = default;

void IconCacheService::requestIcon(const QString& bundleID, const QString& desktopFile, const QString& iconName,
    QObject* context, IconCallback done) const
{
    // An empty callback drops the request as well.
    if (!context || !done)
        return;
    // The task captures the shared worker and copies of the strings, so it never touches the
    // service itself.
    runInBackground<QImage>(
        m_workers, context,
        [worker = m_worker, bundleID, desktopFile, iconName] { return worker->icon(bundleID, desktopFile, iconName); },
        std::move(done));
}

QString IconCacheService::cacheDirectory() const
{
    return m_worker->directory().path();
}
