/*
 * Flattens the XBEL record into uses, one per application element under a bookmark whose href is a
 * local file and whose time can be read. newestFileOf then picks the newest use whose application
 * name or exec program is among the owner's lower-cased names, id, id's last part or program.
 * Program paths are compared by file name, so "/usr/bin/gedit" matches "gedit".
 */
#include "RecentlyUsedXbel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

namespace RecentlyUsedXbel {

namespace {

QString programName(const QString& path)
{
    return QFileInfo(path).fileName().toLower();
}

// The program an entry's Exec runs, past "env" and its assignments.
QString ownerProgram(const QStringList& exec)
{
    qsizetype i = 0;
    if (i < exec.size() && programName(exec.at(i)) == u"env")
        ++i;
    // Assignments are skipped even without "env": ["env", "LANG=C", "gedit", "%u"] and ["LANG=C",
    // "gedit"] both give "gedit"; a word with "=" starting with "/" counts as the program.
    while (i < exec.size() && exec.at(i).contains(u'=') && !exec.at(i).startsWith(u'/'))
        ++i;
    return i < exec.size() ? programName(exec.at(i)) : QString();
}

// The program of an exec text as GLib writes it ("'gedit %u'", "\"/usr/bin/code\" %F").
QString execProgram(const QString& exec)
{
    // Splitting on whitespace and quotes turns "'gedit %u'" into ["gedit", "%u"].
    static const QRegularExpression separators(QStringLiteral("[\\s'\"]+"));
    return ownerProgram(exec.split(separators, Qt::SkipEmptyParts));
}

QSet<QString> namesOf(const DocumentOwner& owner)
{
    QSet<QString> names { owner.name.toLower(), owner.bundleID.toLower(), ownerProgram(owner.exec) };
    // Reverse-DNS ids ("org.gnome.gedit") record their last part as the name.
    names.insert(owner.bundleID.section(u'.', -1).toLower());
    // Without this, an owner lacking an id would match uses whose name or program is empty.
    names.remove(QString());
    return names;
}

// GLib writes ISO 8601 times; older versions wrote seconds since the epoch as "timestamp".
QDateTime applicationTime(const QXmlStreamAttributes& attributes)
{
    const QString modified = attributes.value(QLatin1String("modified")).toString();
    if (!modified.isEmpty())
        return QDateTime::fromString(modified, Qt::ISODateWithMs);
    bool ok = false;
    const qint64 seconds = attributes.value(QLatin1String("timestamp")).toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime();
}

} // namespace

std::optional<QList<Use>> usesIn(const QByteArray& xbel)
{
    QXmlStreamReader reader(xbel);
    QList<Use> uses;
    // The path of the latest bookmark; a non-local href clears it, so that bookmark's applications
    // are skipped.
    std::optional<QString> file;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"bookmark") {
            const QUrl url(attributes.value(QLatin1String("href")).toString(), QUrl::StrictMode);
            file = url.isLocalFile() ? std::optional(url.toLocalFile()) : std::nullopt;
        } else if (reader.name() == u"application" && file) {
            const QDateTime used = applicationTime(attributes);
            if (used.isValid())
                uses.append({ *file, attributes.value(QLatin1String("name")).toString().toLower(),
                    execProgram(attributes.value(QLatin1String("exec")).toString()), used });
        }
    }
    // Any XML error discards the whole list, even uses already collected.
    if (reader.hasError())
        return std::nullopt;
    return uses;
}

std::optional<QString> newestFileOf(const QList<Use>& uses, const DocumentOwner& owner)
{
    const QSet<QString> names = namesOf(owner);
    const Use* newest = nullptr;
    // Strict ">" keeps the earlier use when two times are equal.
    for (const Use& use : uses)
        if ((names.contains(use.applicationName) || names.contains(use.program))
            && (!newest || use.time > newest->time))
            newest = &use;
    return newest ? std::optional(newest->file) : std::nullopt;
}

std::optional<QString> newestFileOf(const QByteArray& xbel, const DocumentOwner& owner)
{
    const std::optional<QList<Use>> uses = usesIn(xbel);
    return uses ? newestFileOf(*uses, owner) : std::nullopt;
}

} // namespace RecentlyUsedXbel
