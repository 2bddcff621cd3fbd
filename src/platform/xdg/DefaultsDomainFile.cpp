/*
 * Keeps one settings domain in memory and mirrors it to a JSON file shared with other processes.
 * The constructor reads the file once. setValue and remove change the map, record the change in
 * m_pending and call scheduleWrite, which writes at once or starts the single-shot timer. A write
 * takes the lock file, rereads the file, applies m_pending and swaps the result in through
 * replace; callbacks queued by afterWrites run after it. The destructor flushes a write that the
 * timer still holds.
 */
#include "DefaultsDomainFile.h"

#include "core/LogCategories.h"

#include "DefaultsJson.h"
#include "platform/posix/LockFile.h"
#include "platform/posix/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long enough for any other writer to finish; a holder that never lets go only costs this once.
constexpr std::chrono::seconds lockTimeout(5);
// A temporary file this old belongs to no writer that is still running.
constexpr qint64 staleSeconds = 60;

QString systemError()
{
    // errno is read when this is called, so it has to come before any other call that may change
    // errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString failureText(RegularFile::Failure failure)
{
    switch (failure) {
    case RegularFile::Failure::Missing:
        return QStringLiteral("it is missing");
    case RegularFile::Failure::Unreadable:
        return QStringLiteral("it cannot be opened or read");
    case RegularFile::Failure::NotRegular:
        return QStringLiteral("it is not a regular file");
    case RegularFile::Failure::TooLarge:
        return QStringLiteral("it is larger than %1 bytes").arg(DefaultsDomainFile::maxFileBytes);
    }
    return {};
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        // A short write continues where it stopped: with 10 bytes and 6 written, the loop runs
        // once more for the last 4. EINTR retries, and a zero return counts as failure so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// A rename is durable only once the folder that holds the name is on disk too.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool nameTaken(const QString& path)
{
    struct stat info { };
    // lstat counts any entry, a dangling symlink too, so setAside never renames onto an existing
    // name.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QByteArray serialize(const QVariantMap& values)
{
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), DefaultsJson::toJson(it.value()));
    // Values that toJson cannot map are written as null, and readFile drops them again.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// QSaveFile's names: the file's own name, a dot and six letters or digits.
bool isTemporaryFileOf(const QString& candidate, const QString& fileName)
{
    constexpr qsizetype suffixLength = 6;
    const auto isLetterOrDigit = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    // Example: for "app.json", the name "app.json.a1B2c3" has 8 + 1 + 6 = 15 characters and
    // matches. The mkostemp template in replace makes names of this shape, and only ASCII letters
    // and digits count.
    return candidate.size() == fileName.size() + 1 + suffixLength && candidate.startsWith(fileName)
        && candidate[fileName.size()] == u'.'
        && std::all_of(candidate.end() - suffixLength, candidate.end(), isLetterOrDigit);
}

} // namespace

DefaultsDomainFile::DefaultsDomainFile(QString path)
    : m_path(std::move(path))
{
    m_writeTimer.setSingleShot(true);
    // The timer is ours: the connection ends with this file.
    QObject::connect(&m_writeTimer, &QTimer::timeout, [this] { writeNow(); });
    // An unreadable or corrupt file leaves the map empty, so value() returns nothing for every key
    // until a write succeeds.
    Reading reading = readFile();
    m_state = reading.state;
    m_values = std::move(reading.values);
    if (m_state == FileState::Unreadable)
        qCWarning(lcDefaults, "Settings file %s is not used, %s; using the defaults and leaving it as it is",
            qPrintable(m_path), qPrintable(reading.problem));
    else if (m_state == FileState::Corrupt)
        qCWarning(lcDefaults,
            "Settings file %s is corrupt (%s); using the defaults, and the next change keeps it aside",
            qPrintable(m_path), qPrintable(reading.problem));
}

QString DefaultsDomainFile::standardPath()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/pellux/app.pellux.Pellux.json");
}

QVariant DefaultsDomainFile::value(const QString& key) const
{
    return m_values.value(key);
}

QStringList DefaultsDomainFile::keys() const
{
    return m_values.keys();
}

DefaultsDomainFile::~DefaultsDomainFile()
{
    // An active timer means a batched write has not run yet; running it here keeps those changes
    // from being dropped with the object.
    if (m_writeTimer.isActive())
        writeNow();
}

bool DefaultsDomainFile::setValue(const QString& key, const QVariant& value)
{
    // An invalid QVariant is m_pending's removal marker, so setting one is the same as calling
    // remove.
    if (!value.isValid())
        return remove(key);
    m_values.insert(key, value);
    m_pending.insert(key, value);
    return scheduleWrite();
}

bool DefaultsDomainFile::remove(const QString& key)
{
    m_values.remove(key);
    // The removal is recorded even for a key not held here, so writePending also drops it when
    // another process wrote it.
    m_pending.insert(key, QVariant());
    return scheduleWrite();
}

void DefaultsDomainFile::afterWrites(QObject* context, std::function<void()> done)
{
    // While a write waits, the callback waits for it; otherwise it runs now if a context was
    // given. Queued callbacks run after the write whether or not it succeeded, and are skipped if
    // their context was destroyed in the meantime.
    if (m_writeTimer.isActive())
        m_afterWrites.append({ context, std::move(done) });
    else if (context)
        done();
}

bool DefaultsDomainFile::scheduleWrite()
{
    // With the timer running, this change joins the batch the timer will write, and true means
    // only that it was accepted.
    if (m_writeTimer.isActive())
        return true;
    // Before any write the pace counts as elapsed. Example: with a pace of 1000 ms and the last
    // write 300 ms ago, the timer starts for 700 ms; a pace of 0 always writes at once.
    const qint64 sinceWrite = m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : m_pace.count();
    if (sinceWrite >= m_pace.count())
        return writeNow();
    m_writeTimer.start(std::chrono::milliseconds(m_pace.count() - sinceWrite));
    return true;
}

bool DefaultsDomainFile::writeNow()
{
    // Stopping first lets a direct call take over a waiting batch instead of writing it again when
    // the timer fires; the pace then restarts after every attempt, failed ones too.
    m_writeTimer.stop();
    const bool written = writePending();
    m_sinceWrite.start();
    // exchange empties the queue before the callbacks run, so a callback that calls afterWrites
    // does not add to the list being walked.
    for (const auto& [context, done] : std::exchange(m_afterWrites, {}))
        if (context)
            done();
    return written;
}

// A writer busy at this moment does the same for its own write.
void DefaultsDomainFile::tidyUpAtStart()
{
    // A zero timeout does not wait: if another process holds the lock, tidying is skipped.
    const auto lock = LockFile::acquire(lockPath(), std::chrono::milliseconds(0));
    if (!lock)
        return;
    removeStaleTemporaryFilesLocked();
    m_state = readFile().state;
    if (m_state == FileState::Corrupt)
        setAside(target());
}

DefaultsDomainFile::Reading DefaultsDomainFile::readFile() const
{
    const RegularFile::Result file = RegularFile::read(m_path, maxFileBytes);
    if (!file) {
        // A missing file is not an error; it reads as Missing with no values.
        if (file.failure == RegularFile::Failure::Missing)
            return {};
        return { FileState::Unreadable, {}, failureText(file.failure) };
    }
    // A file holding only whitespace reads as an empty domain, not as a corrupt one.
    if (file.content->trimmed().isEmpty())
        return { FileState::Read, {}, {} };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*file.content, &error);
    if (error.error != QJsonParseError::NoError)
        return { FileState::Corrupt, {}, error.errorString() };
    if (!document.isObject())
        return { FileState::Corrupt, {}, QStringLiteral("not a JSON object") };
    Reading reading { FileState::Read, {}, {} };
    const QJsonObject object = document.object();
    // Entries that fromJson rejects, such as null or bad $data, are dropped one by one instead of
    // failing the whole file.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (const auto value = DefaultsJson::fromJson(it.value()))
            reading.values.insert(it.key(), *value);
    return reading;
}

bool DefaultsDomainFile::writePending()
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        qCWarning(lcDefaults, "Could not create the folder of %s; the settings are not saved", qPrintable(m_path));
        return false;
    }
    const auto lock = LockFile::acquire(lockPath(), lockTimeout);
    if (!lock) {
        qCWarning(lcDefaults, "Could not lock %s; the settings are not saved", qPrintable(lockPath()));
        return false;
    }
    removeStaleTemporaryFilesLocked();
    // Reading again under the lock picks up keys that other processes wrote since the last read,
    // so applying the pending changes on top keeps those keys.
    Reading disk = readFile();
    m_state = disk.state;
    const QString file = target();
    if (disk.state == FileState::Unreadable) {
        qCCritical(lcDefaults, "Settings file %s is not used, %s; not writing over it, the settings are not saved",
            qPrintable(m_path), qPrintable(disk.problem));
        return false;
    }
    // After a corrupt file is set aside, disk.values is empty, so the new file holds only the
    // pending changes.
    if (disk.state == FileState::Corrupt && !setAside(file))
        return false;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it.value().isValid())
            disk.values.insert(it.key(), it.value());
        else
            disk.values.remove(it.key());
    }
    const QByteArray bytes = serialize(disk.values);
    // maxFileBytes is 4 << 20 = 4194304 bytes; a larger result is refused because readFile would
    // later reject it as too large.
    if (bytes.size() > maxFileBytes) {
        qCCritical(lcDefaults, "The settings would make %s larger than %lld bytes; not saved", qPrintable(m_path),
            static_cast<long long>(maxFileBytes));
        return false;
    }
    // On failure m_pending is kept, so the next successful write still carries these changes.
    if (!replace(file, bytes))
        return false;
    m_values = std::move(disk.values);
    m_pending.clear();
    m_state = FileState::Read;
    return true;
}

bool DefaultsDomainFile::setAside(const QString& file)
{
    QString aside = file + QStringLiteral(".corrupt");
    // Names are tried in turn, "x.corrupt", "x.corrupt-2", "x.corrupt-3" and so on, until one is
    // free.
    for (int n = 2; nameTaken(aside); ++n)
        aside = file + QStringLiteral(".corrupt-%1").arg(n);
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0) {
        qCCritical(lcDefaults, "Could not keep the corrupt settings file %s aside (%s); not writing over it",
            qPrintable(file), qPrintable(systemError()));
        return false;
    }
    m_setAsidePath = aside;
    qCWarning(lcDefaults, "Kept the corrupt settings file aside as %s", qPrintable(aside));
    return true;
}

bool DefaultsDomainFile::replace(const QString& file, const QByteArray& bytes) const
{
    // mkostemp fills in the six X characters in place, so temporary holds the created name
    // afterwards.
    QByteArray temporary = QFile::encodeName(file) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcDefaults, "Could not save the settings to %s: %s", qPrintable(file), qPrintable(systemError()));
        return false;
    }
    struct stat existing { };
    // The new file keeps the old file's permission bits; a first file gets 0600.
    const mode_t mode = ::stat(QFile::encodeName(file).constData(), &existing) == 0 ? existing.st_mode & 07777 : 0600;
    bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close is checked too, since it can report a write error, and it runs even when an earlier
    // step failed so the descriptor is released.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.constData(), QFile::encodeName(file).constData()) != 0) {
        const QString problem = systemError();
        ::unlink(temporary.constData());
        qCWarning(lcDefaults, "Could not save the settings to %s: %s", qPrintable(file), qPrintable(problem));
        return false;
    }
    // The file is already replaced at this point, so a failed folder sync only warns and the write
    // still counts as done.
    if (!syncFolder(QFileInfo(file).absolutePath()))
        qCWarning(lcDefaults, "Saved %s, but its folder could not be flushed to disk: %s", qPrintable(file),
            qPrintable(systemError()));
    return true;
}

// A symlinked settings file (a dotfiles folder) stays a symlink: what it points to is replaced.
QString DefaultsDomainFile::target() const
{
    const QFileInfo info(m_path);
    return info.isSymLink() ? info.symLinkTarget() : m_path;
}

void DefaultsDomainFile::removeStaleTemporaryFilesLocked() const
{
    const QFileInfo file(target());
    const QDateTime staleBefore = QDateTime::currentDateTime().addSecs(-staleSeconds);
    // The glob only narrows the listing, and isTemporaryFileOf checks the exact shape. Symlinks
    // are skipped, and a file modified within the last minute is left alone because a running
    // writer may still own it.
    const QFileInfoList candidates = file.absoluteDir().entryInfoList(
        { file.fileName() + QStringLiteral(".??????") }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& candidate : candidates) {
        if (!isTemporaryFileOf(candidate.fileName(), file.fileName()) || candidate.lastModified() >= staleBefore)
            continue;
        if (QFile::remove(candidate.absoluteFilePath()))
            qCInfo(lcDefaults, "Removed %s, left behind by a writer that was stopped",
                qPrintable(candidate.absoluteFilePath()));
    }
}
