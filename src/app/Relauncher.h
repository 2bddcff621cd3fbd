#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Starts Pellux again once this process has quit. The new process is the same executable,
// started directly (no shell, so no path can be misread as a command); it waits a second, then for
// this process to be gone, before it takes over the session.
namespace Relauncher {

inline constexpr char delayOption[] = "--relaunch-delay";
inline constexpr char afterOption[] = "--relaunch-after";

struct Request {
    int delaySeconds = 0;
    qint64 previousPid = 0;
};

QStringList arguments(qint64 previousPid);
bool relaunch(const QString& executable);
// What a relaunched process was asked to wait for; nothing for a plain start.
std::optional<Request> request(const QStringList& args);
// True once the process has ended (a zombie counts as ended); false when `timeout` passed first.
bool waitForExit(qint64 pid, std::chrono::milliseconds timeout);

} // namespace Relauncher
