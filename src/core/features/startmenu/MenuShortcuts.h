#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The stored list of the Start menu's shortcuts: file paths, each at most once.
namespace MenuShortcuts {

// `paths` with the path of every local file URL of `urls` appended in order, unless that exact text
// is already listed (also from earlier in the same call). Other URLs are left out.
QStringList adding(QStringList paths, const QList<QUrl>& urls);
// `paths` without any entry equal to `path`.
QStringList removing(QStringList paths, const QString& path);

} // namespace MenuShortcuts
