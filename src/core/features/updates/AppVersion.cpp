/*
 * Parses version strings and orders them. parse trims the text, drops one leading v, cuts build
 * metadata at '+', splits the core on dots and the tag after the first '-', and rejects anything
 * malformed. Comparison works on the numbers first, then on the tag parts through compareTagPart.
 */
#include "AppVersion.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype maxLength = 64;

bool isNumber(QStringView part)
{
    return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
}

std::optional<quint64> numberOf(QStringView part)
{
    bool ok = false;
    const quint64 value = part.toULongLong(&ok);
    // The digit check rejects signs and spaces; ok rejects values too large for quint64.
    return isNumber(part) && ok ? std::optional(value) : std::nullopt;
}

std::strong_ordering compareTagPart(const QString& a, const QString& b)
{
    const auto numberA = numberOf(a);
    const auto numberB = numberOf(b);
    if (numberA && numberB)
        return *numberA <=> *numberB;
    if (numberA || numberB)
        return numberA ? std::strong_ordering::less : std::strong_ordering::greater;
    // Words compare by case-sensitive UTF-16 order, so "Beta" comes before "alpha".
    return a.compare(b) <=> 0;
}

} // namespace

std::optional<AppVersion> AppVersion::parse(QStringView text)
{
    static const QRegularExpression tagCharacters(QStringLiteral("^[0-9A-Za-z.-]+$"));
    text = text.trimmed();
    if (text.startsWith(u'v') || text.startsWith(u'V'))
        text = text.mid(1);
    // The length limit applies after trimming and removing the prefix.
    if (text.isEmpty() || text.size() > maxLength)
        return std::nullopt;
    const qsizetype plus = text.indexOf(u'+');
    // Build metadata is dropped unchecked, and a '-' inside it does not start a tag.
    const QStringView withoutBuild = plus < 0 ? text : text.left(plus);
    const qsizetype dash = withoutBuild.indexOf(u'-');
    const QStringView core = dash < 0 ? withoutBuild : withoutBuild.left(dash);

    AppVersion version;
    // Every dot-separated part must be digits, so "1..2", "1." and a text that starts with '-' all
    // fail.
    for (QStringView part : core.split(u'.')) {
        const auto number = numberOf(part);
        if (!number)
            return std::nullopt;
        version.numbers.append(*number);
    }
    if (dash >= 0) {
        const QString tag = withoutBuild.mid(dash + 1).toString();
        if (!tagCharacters.match(tag).hasMatch())
            return std::nullopt;
        version.preRelease = tag.split(u'.');
        // Empty parts, as in "beta..1" or a trailing dot, are refused.
        if (version.preRelease.contains(QString()))
            return std::nullopt;
    }
    return version;
}

std::strong_ordering AppVersion::operator<=>(const AppVersion& other) const
{
    // Missing numbers count as zero: 1.2 is 1.2.0.
    const qsizetype count = std::max(numbers.size(), other.numbers.size());
    for (qsizetype i = 0; i < count; ++i)
        if (const auto order = numbers.value(i, 0) <=> other.numbers.value(i, 0); order != 0)
            return order;
    // When either has no tag, the one without sorts after: 1.0 is greater than 1.0-rc, and two
    // untagged versions are equal here.
    if (preRelease.isEmpty() || other.preRelease.isEmpty())
        return preRelease.isEmpty() <=> other.preRelease.isEmpty();
    const qsizetype common = std::min(preRelease.size(), other.preRelease.size());
    for (qsizetype i = 0; i < common; ++i)
        if (const auto order = compareTagPart(preRelease[i], other.preRelease[i]); order != 0)
            return order;
    // All shared parts equal: the shorter tag comes first, so beta comes before beta.1.
    return preRelease.size() <=> other.preRelease.size();
}
