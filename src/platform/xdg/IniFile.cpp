/*
 * Parses key files into a map from group to key-value map. fromFile reads through RegularFile with
 * a size cap and passes the bytes to fromBytes; the accessors only read the map.
 */
#include "IniFile.h"

#include "platform/posix/RegularFile.h"

namespace {

// Far above any real theme index; keeps a device node or a runaway file from being read whole.
constexpr qint64 maxFileSize = 4 * 1024 * 1024;

bool isComment(QStringView line)
{
    return line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';');
}

} // namespace

std::optional<IniFile> IniFile::fromFile(const QString& path)
{
    const RegularFile::Result file = RegularFile::read(path, maxFileSize);
    if (!file)
        return std::nullopt;
    return fromBytes(*file.content);
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    // Invalid UTF-8 is replaced, not rejected; trimming each line removes a trailing carriage
    // return, so CRLF files parse too.
    const QString text = QString::fromUtf8(bytes);
    // Keys go to this group; none before the first header or under a repeated one.
    std::optional<QString> group;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (isComment(line))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The name is not trimmed inside the brackets: "[ A ]" names the group " A ".
            const QString name = line.sliced(1, line.size() - 2).toString();
            // A repeated header turns collection off until the next new one: [A] x=1 [A] x=2 keeps
            // x=1.
            group = ini.m_groups.contains(name) ? std::nullopt : std::optional(name);
            if (group)
                ini.m_groups.insert(name, {});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines with no "=" and lines with an empty key such as "=v".
        if (!group || equals <= 0)
            continue;
        QHash<QString, QString>& values = ini.m_groups[*group];
        // The value may itself contain "=": "a = b=c" gives key "a", value "b=c".
        const QString key = line.first(equals).trimmed().toString();
        if (!values.contains(key))
            values.insert(key, line.sliced(equals + 1).trimmed().toString());
    }
    return ini;
}

bool IniFile::contains(const QString& group, const QString& key) const
{
    const auto found = m_groups.constFind(group);
    return found != m_groups.cend() && found->contains(key);
}

QString IniFile::value(const QString& group, const QString& key) const
{
    // A missing group yields an empty hash, so both cases give an empty string.
    return m_groups.value(group).value(key);
}

QStringList IniFile::list(const QString& group, const QString& key) const
{
    QStringList items;
    // "a, ,b," gives "a" and "b".
    for (const QString& item : value(group, key).split(u',')) {
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

std::optional<int> IniFile::integer(const QString& group, const QString& key) const
{
    bool ok = false;
    // A missing key gives an empty string, which fails the conversion; so does a number out of int
    // range.
    const int number = value(group, key).toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}
