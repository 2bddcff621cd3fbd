#include "RecentlyUsedDocumentSource.h"

#include "RecentlyUsedXbel.h"

#include "platform/posix/RegularFile.h"
#include "platform/proc/ProcWorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <mutex>
#include <optional>

#include <sys/stat.h>

namespace {

// Which file, in which version: a rewrite replaces the file or changes its time or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }

    // Taking it never opens the file, so a file that would block cannot.
    static std::optional<FileStamp> of(const QString& path)
    {
        struct stat info { };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        return FileStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim };
    }
};

} // namespace

struct RecentlyUsedDocumentSource::Cache {
    std::mutex lock;
    bool read = false;
    // None while the file is missing: it is read again once it appears.
    std::optional<FileStamp> stamp;
    QList<RecentlyUsedXbel::Use> uses;
};

RecentlyUsedDocumentSource::RecentlyUsedDocumentSource(QString xbelPath, QString home, QString procRoot)
    : m_xbelPath(std::move(xbelPath))
    , m_home(QDir::cleanPath(home))
    , m_procRoot(std::move(procRoot))
    , m_cache(std::make_shared<Cache>())
{
}

QString RecentlyUsedDocumentSource::standardXbelPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

std::optional<FocusedDocument> RecentlyUsedDocumentSource::focusedDocument(const DocumentOwner& owner) const
{
    if (const auto file = RecentlyUsedXbel::newestFileOf(uses(), owner))
        return FocusedDocument { *file, false };
    if (!owner.isTerminal)
        return std::nullopt;
    // A shell resting in the home folder or at the root says nothing about a project.
    const auto folder = ProcWorkingFolder::of(owner.pid, m_procRoot);
    if (!folder || QDir::cleanPath(*folder) == m_home || *folder == QLatin1String("/"))
        return std::nullopt;
    return FocusedDocument { *folder, true };
}

QList<RecentlyUsedXbel::Use> RecentlyUsedDocumentSource::uses() const
{
    const std::optional<FileStamp> stamp = FileStamp::of(m_xbelPath);
    const std::lock_guard guard(m_cache->lock);
    if (!m_cache->read || stamp != m_cache->stamp) {
        const QByteArray xbel = stamp ? RegularFile::readOrEmpty(m_xbelPath, maxRecordSize) : QByteArray();
        m_cache->uses = RecentlyUsedXbel::usesIn(xbel).value_or(QList<RecentlyUsedXbel::Use>());
        m_cache->stamp = stamp;
        m_cache->read = true;
    }
    return m_cache->uses;
}
