/*
 * Produces text in the form desktop entries read it back. execArgument quotes one Exec argument
 * and escapedValue escapes a whole value; an Exec line needs both in that order, since reading
 * unescapes the value before splitting it into arguments.
 */
#include "DesktopEntryQuoting.h"

namespace {

const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString escapedInQuotes = QStringLiteral("\"`$\\");

bool needsQuotes(const QString& argument)
{
    // An empty argument is quoted so it stays an argument: it becomes "".
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}

} // namespace

namespace DesktopEntryQuoting {

QString execArgument(const QString& argument)
{
    const bool quoted = needsQuotes(argument);
    QString out;
    if (quoted)
        out += u'"';
    for (const QChar c : argument) {
        // For example, 50% off has a space, so it becomes "50%% off" with the quotes included.
        if (quoted && escapedInQuotes.contains(c))
            out += u'\\';
        else if (c == u'%')
            out += u'%';
        out += c;
    }
    if (quoted)
        out += u'"';
    return out;
}

QString escapedValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace DesktopEntryQuoting
