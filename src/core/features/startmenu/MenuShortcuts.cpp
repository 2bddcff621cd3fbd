/*
 * Both functions take the list by value and return the changed copy, so the caller's stored list
 * stays as it was until it keeps the result.
 */
#include "MenuShortcuts.h"

namespace MenuShortcuts {

QStringList adding(QStringList paths, const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
    return paths;
}

QStringList removing(QStringList paths, const QString& path)
{
    paths.removeAll(path);
    return paths;
}

} // namespace MenuShortcuts
