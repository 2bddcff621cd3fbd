/*
 * Keeps one file description per path and fetches missing ones on the worker pool. look answers
 * from the cache or starts a fetch, and arrived reports each result as it lands.
 */
#include "ShortcutLooks.h"

#include "core/services/Background.h"

ShortcutLooks::ShortcutLooks(std::shared_ptr<const FileDescribing> describer, WorkerPool& workers, QObject* parent)
    : QObject(parent)
    , m_describer(std::move(describer))
    , m_workers(workers)
{
}

std::optional<FileDescription> ShortcutLooks::look(const QString& path)
{
    if (const auto it = m_known.constFind(path); it != m_known.cend())
        return it.value();
    ask(path);
    return std::nullopt;
}

void ShortcutLooks::refresh(const QStringList& paths)
{
    const QSet<QString> wanted(paths.begin(), paths.end());
    // Kept entries stay in place until their new description arrives, so look goes on returning
    // the old one meanwhile.
    m_known.removeIf(
        [&wanted](QHash<QString, FileDescription>::iterator entry) { return !wanted.contains(entry.key()); });
    for (const QString& path : paths)
        ask(path);
}

void ShortcutLooks::ask(const QString& path)
{
    // Without a describer nothing is ever fetched, and a path already under way is not asked for
    // twice.
    if (!m_describer || m_pending.contains(path))
        return;
    m_pending.insert(path);
    runInBackground<FileDescription>(
        m_workers, this, [describer = m_describer, path] { return describer->describe(path); },
        [this, path](const FileDescription& description) {
            m_pending.remove(path);
            m_known.insert(path, description);
            emit arrived(path);
        });
}
