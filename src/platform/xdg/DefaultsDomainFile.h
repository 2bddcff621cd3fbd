#pragma once

#include "core/ports/UserDefaults.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

// The settings domain kept in one JSON file.
//
// Reading never blocks and never changes the file: it is read only when it is a regular file of at
// most maxFileBytes; one that cannot be read (no permission, a FIFO, a device, too large) gives the
// defaults and is left as it is, and one that was read and does not parse gives the defaults too.
//
// Every change is written under an advisory lock on a lock file beside the settings file: the file
// is read again under the lock, the changes not yet on disk are merged in, and the result replaces
// the file (temporary file, fsync, rename, fsync of the folder). So writers in several processes
// (Pellux and `pellux defaults write`) never lose each other's keys. A corrupt file is kept aside
// with a ".corrupt" suffix then (or at Pellux's start); while the file cannot be read, writes are
// refused.
//
// Each write costs a lock and two fsyncs, so a process that changes settings often (Pellux, which
// any program on the bus may ask) paces its writes: a change is written at once when the last
// write is at least the pace ago, else together with every change made until then.
class DefaultsDomainFile final : public UserDefaults {
public:
    // Real settings files are a few kilobytes; even every list of the store at its cap stays well
    // below this, while a larger file (or /dev/zero behind a symlink) cannot grow Pellux.
    static constexpr qint64 maxFileBytes = 4 << 20;

    enum class FileState {
        Missing,
        Read,
        Corrupt, // read, and not a JSON object
        Unreadable, // not opened, not a regular file, or too large
    };

    explicit DefaultsDomainFile(QString path);
    // Writes what still waits.
    ~DefaultsDomainFile() override;

    // $XDG_CONFIG_HOME/pellux/app.pellux.Pellux.json
    static QString standardPath();

    QVariant value(const QString& key) const override;
    QStringList keys() const override;
    // False when the change could not be written; it still reads back here and is written with the
    // next change that succeeds.
    bool setValue(const QString& key, const QVariant& value) override;
    bool remove(const QString& key) override;
    void afterWrites(QObject* context, std::function<void()> done) override;

    // Zero, the default, writes every change at once.
    void setWritePace(std::chrono::milliseconds pace) { m_pace = pace; }

    QString path() const { return m_path; }
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }
    // What the last read of the file (at start or before a write) found.
    FileState fileState() const { return m_state; }
    // Where a corrupt file was moved by a write; empty when none was.
    QString setAsidePath() const { return m_setAsidePath; }

    // For Pellux's start: removes the temporary files of writers that were killed before they
    // renamed them (ours by name, older than a minute, only while holding the lock, so no live
    // writer loses its own), and keeps a corrupt file aside at once rather than at the next change.
    void tidyUpAtStart();

private:
    struct Reading {
        FileState state = FileState::Missing;
        QVariantMap values;
        QString problem; // why the file is not used
    };

    Reading readFile() const;
    bool scheduleWrite();
    bool writeNow();
    bool writePending();
    bool setAside(const QString& target);
    bool replace(const QString& target, const QByteArray& bytes) const;
    QString target() const;
    void removeStaleTemporaryFilesLocked() const;

    QString m_path;
    QString m_setAsidePath;
    QVariantMap m_values;
    // Changes not yet on disk; an invalid value is a removal.
    QVariantMap m_pending;
    FileState m_state = FileState::Missing;
    std::chrono::milliseconds m_pace { 0 };
    QElapsedTimer m_sinceWrite;
    QTimer m_writeTimer;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_afterWrites;
};
