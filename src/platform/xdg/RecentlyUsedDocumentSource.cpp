#include "RecentlyUsedDocumentSource.h"

#include "RecentlyUsedXbel.h"

#include "platform/posix/RegularFile.h"
#include "platform/proc/ProcWorkingFolder.h"

#include <QDir>
#include <QStandardPaths>

RecentlyUsedDocumentSource::RecentlyUsedDocumentSource(QString xbelPath, QString home, QString procRoot)
    : m_xbelPath(std::move(xbelPath))
    , m_home(QDir::cleanPath(home))
    , m_procRoot(std::move(procRoot))
{
}

QString RecentlyUsedDocumentSource::standardXbelPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

std::optional<FocusedDocument> RecentlyUsedDocumentSource::focusedDocument(const DocumentOwner& owner) const
{
    const QByteArray xbel = RegularFile::readOrEmpty(m_xbelPath, maxRecordSize);
    if (const auto file = RecentlyUsedXbel::newestFileOf(xbel, owner))
        return FocusedDocument { *file, false };
    if (!owner.isTerminal)
        return std::nullopt;
    // A shell resting in the home folder or at the root says nothing about a project.
    const auto folder = ProcWorkingFolder::of(owner.pid, m_procRoot);
    if (!folder || QDir::cleanPath(*folder) == m_home || *folder == QLatin1String("/"))
        return std::nullopt;
    return FocusedDocument { *folder, true };
}
