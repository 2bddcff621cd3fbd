#pragma once

#include <QString>

#include <optional>

// The folder a process works in, from /proc. A terminal's own folder is where it was started; the
// shell it runs moves, so its youngest child's folder is taken first.
namespace ProcWorkingFolder {
std::optional<QString> of(qint32 pid, const QString& procRoot = QStringLiteral("/proc"));
} // namespace ProcWorkingFolder
