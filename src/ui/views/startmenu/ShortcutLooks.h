#pragma once

#include "core/ports/FileDescribing.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class WorkerPool;

// Names and icons of the Start menu's shortcuts, asked for in the background and kept per path.
// A path whose file was deleted still gets whatever the desktop shows for its name.
class ShortcutLooks : public QObject {
    Q_OBJECT
public:
    // `workers` must outlive this object.
    ShortcutLooks(std::shared_ptr<const FileDescribing> describer, WorkerPool& workers, QObject* parent = nullptr);

    // What is known of `path`; nothing until it has been described, and then asked for.
    std::optional<FileDescription> look(const QString& path);
    // Asks again for each of `paths` (their files may have changed) and forgets every other path.
    void refresh(const QStringList& paths);

signals:
    void arrived(const QString& path);

private:
    void ask(const QString& path);

    std::shared_ptr<const FileDescribing> m_describer;
    WorkerPool& m_workers;
    QHash<QString, FileDescription> m_known;
    QSet<QString> m_pending;
};
