#include "ProcProcessInspector.h"

#include "platform/posix/RegularFile.h"

#include <QFileInfo>

namespace {

// The kernel's default limit on arguments and environment together (a quarter of an 8 MiB
// stack); a process past it gives no hints rather than costing more.
constexpr qint64 maxArgumentsSize = 2 * 1024 * 1024;
constexpr qint64 maxFlatpakInfoSize = 64 * 1024;

QStringList nulSeparated(const QByteArray& bytes)
{
    QStringList parts;
    for (const QByteArray& part : bytes.split('\0'))
        if (!part.isEmpty())
            parts.append(QString::fromLocal8Bit(part));
    return parts;
}

QString environmentValue(const QStringList& environment, const QString& name)
{
    const QString prefix = name + u'=';
    for (const QString& entry : environment)
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    return {};
}

// The [Application] name of a flatpak's info file.
QString flatpakName(const QByteArray& info)
{
    bool inApplication = false;
    for (const QByteArray& raw : info.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inApplication = line == "[Application]";
        else if (inApplication && line.startsWith("name="))
            return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return {};
}

} // namespace

ProcProcessInspector::ProcProcessInspector(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

ProcessIdentity ProcProcessInspector::identity(qint32 pid) const
{
    if (pid <= 0)
        return {};
    const QString dir = m_procRoot + u'/' + QString::number(pid);
    // The process decides what these paths hold: .flatpak-info lies in whatever root it chose, and
    // may be a FIFO that an ordinary open would wait on for good.
    const QStringList environment
        = nulSeparated(RegularFile::readOrEmpty(dir + QStringLiteral("/environ"), maxArgumentsSize));
    ProcessIdentity identity;
    identity.flatpakAppId
        = flatpakName(RegularFile::readOrEmpty(dir + QStringLiteral("/root/.flatpak-info"), maxFlatpakInfoSize));
    identity.snapDesktopHint = environmentValue(environment, QStringLiteral("BAMF_DESKTOP_FILE_HINT"));
    identity.appImagePath = environmentValue(environment, QStringLiteral("APPIMAGE"));
    identity.executablePath = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
    // An upgraded package leaves running programs pointing at their old, deleted file.
    if (const QLatin1StringView deleted(" (deleted)"); identity.executablePath.endsWith(deleted))
        identity.executablePath.chop(deleted.size());
    identity.commandLine = nulSeparated(RegularFile::readOrEmpty(dir + QStringLiteral("/cmdline"), maxArgumentsSize));
    return identity;
}
