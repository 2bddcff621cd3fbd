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
    while (i < exec.size() && exec.at(i).contains(u'=') && !exec.at(i).startsWith(u'/'))
        ++i;
    return i < exec.size() ? programName(exec.at(i)) : QString();
}

// The program of an exec text as GLib writes it ("'gedit %u'", "\"/usr/bin/code\" %F").
QString execProgram(const QString& exec)
{
    static const QRegularExpression separators(QStringLiteral("[\\s'\"]+"));
    return ownerProgram(exec.split(separators, Qt::SkipEmptyParts));
}

QSet<QString> namesOf(const DocumentOwner& owner)
{
    QSet<QString> names { owner.name.toLower(), owner.bundleID.toLower(), ownerProgram(owner.exec) };
    // Reverse-DNS ids ("org.gnome.gedit") record their last part as the name.
    names.insert(owner.bundleID.section(u'.', -1).toLower());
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

bool matches(const QXmlStreamAttributes& application, const QSet<QString>& names)
{
    return names.contains(application.value(QLatin1String("name")).toString().toLower())
        || names.contains(execProgram(application.value(QLatin1String("exec")).toString()));
}

} // namespace

std::optional<QString> newestFileOf(const QByteArray& xbel, const DocumentOwner& owner)
{
    const QSet<QString> names = namesOf(owner);
    QXmlStreamReader reader(xbel);
    std::optional<QString> newest;
    QDateTime newestTime;
    QString href;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"bookmark") {
            href = reader.attributes().value(QLatin1String("href")).toString();
        } else if (reader.name() == u"application" && matches(reader.attributes(), names)) {
            const QDateTime used = applicationTime(reader.attributes());
            const QUrl url(href, QUrl::StrictMode);
            if (url.isLocalFile() && used.isValid() && (!newest || used > newestTime)) {
                newest = url.toLocalFile();
                newestTime = used;
            }
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return newest;
}

} // namespace RecentlyUsedXbel
