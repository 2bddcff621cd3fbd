/*
 * Filters and ranks installed applications by a typed query. Names are put in composed form once,
 * when the index is built. Each search builds a Matcher for the trimmed query, ranks every name,
 * and sorts the matches by rank and then by collation sort key. The sort keys are made once, at
 * the first search that has matches. The Matcher caches, for each character, whether it collates
 * like the query's first character, so the costly whole-stretch collation runs only where a match
 * could start.
 */
#include "AppSearchIndex.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace {

QString composed(const QString& text)
{
    // Composed form makes a precomposed accented letter and a base letter followed by a combining
    // accent compare the same in the prefix tests, which compare code units.
    return text.normalized(QString::NormalizationForm_C);
}

QCollator caseInsensitiveCollator(const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool isWordBreak(QChar c)
{
    // Only these three characters split words; tabs, dots and other punctuation stay inside a
    // word.
    return c == u' ' || c == u'-' || c == u'_';
}

bool aWordBeginsWith(QStringView name, QStringView query)
{
    // Consecutive breaks give empty words, which `end > start` skips. For example, in "Visual
    // Studio-Code" the query "co" matches the word "Code", giving rank 1.
    qsizetype start = 0;
    while (start < name.size()) {
        qsizetype end = start;
        while (end < name.size() && !isWordBreak(name[end]))
            ++end;
        if (end > start && name.mid(start, end - start).startsWith(query, Qt::CaseInsensitive))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// Ranks names against one query. Containment in the collation compares every stretch of the name
// as long as the query; a stretch whose first character differs from the query's first in the
// collation is skipped without comparing, and that test is made once per character.
class AppSearchIndex::Matcher {
public:
    Matcher(const QString& query, const QCollator& collator)
        : m_query(composed(query))
        , m_collator(collator)
    {
        // -1 marks a character not yet compared against the query's first character.
        m_latin1.fill(unknown);
    }

    std::optional<int> rank(QStringView name) const
    {
        // An empty query, possible through matchRank, ranks every name 0 here.
        if (name.startsWith(m_query, Qt::CaseInsensitive))
            return 0;
        if (aWordBeginsWith(name, m_query))
            return 1;
        if (containsInCollation(name))
            return 2;
        return std::nullopt;
    }

private:
    static constexpr signed char unknown = -1;

    bool containsInCollation(QStringView name) const
    {
        const qsizetype length = m_query.size();
        if (length == 0)
            return true;
        // Only stretches of exactly the query's UTF-16 length are compared, one for each start
        // position where such a stretch fits.
        for (qsizetype i = 0; i + length <= name.size(); ++i) {
            // A low surrogate is the second half of a character already tried at the position
            // before it.
            if (name[i].isLowSurrogate())
                continue;
            // A high surrogate at the very end has no partner and is taken alone.
            const qsizetype unit = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
            if (startsLikeQuery(name.mid(i, unit)) && m_collator.compare(name.mid(i, length), m_query) == 0)
                return true;
        }
        return false;
    }

    bool startsLikeQuery(QStringView character) const
    {
        const char32_t code
            = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
        // Code points below 256 use the array and others the hash; both fill on first sight and
        // serve every name in this search.
        if (code < m_latin1.size()) {
            signed char& known = m_latin1[code];
            if (known == unknown)
                known = comparesLikeFirst(character) ? 1 : 0;
            return known == 1;
        }
        const auto found = m_others.constFind(code);
        if (found != m_others.cend())
            return *found;
        return *m_others.insert(code, comparesLikeFirst(character));
    }

    bool comparesLikeFirst(QStringView character) const
    {
        // Takes both halves when the query begins with a surrogate pair.
        const qsizetype firstLength = m_query[0].isHighSurrogate() && m_query.size() > 1 ? 2 : 1;
        return m_collator.compare(character, QStringView(m_query).first(firstLength)) == 0;
    }

    const QString m_query;
    const QCollator& m_collator;
    // Mutable so that `rank` can stay const while it caches.
    mutable std::array<signed char, 256> m_latin1;
    mutable QHash<char32_t, bool> m_others;
};

AppSearchIndex::AppSearchIndex(QList<InstalledApp> apps, const QLocale& locale)
    : m_apps(std::move(apps))
    , m_collator(caseInsensitiveCollator(locale))
{
    m_names.reserve(m_apps.size());
    // Read through a const view: the list stays shared with the discovery's.
    for (const InstalledApp& app : std::as_const(m_apps))
        m_names.append(composed(app.name));
}

QString AppSearchIndex::trimmedQuery(const QString& query)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = query.size();
    // Only spaces and tabs are trimmed: "\t fire fox \n" becomes "fire fox \n".
    while (start < end && isBlank(query[start]))
        ++start;
    while (end > start && isBlank(query[end - 1]))
        --end;
    return query.mid(start, end - start);
}

QList<InstalledApp> AppSearchIndex::filtered(const QString& query) const
{
    const QString trimmed = trimmedQuery(query);
    // A blank query returns the whole list in its own order, without ranking or making sort keys.
    if (trimmed.isEmpty())
        return m_apps;
    const Matcher matcher(trimmed, m_collator);
    struct Match {
        int rank;
        qsizetype index;
    };
    std::vector<Match> matches;
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (const auto rank = matcher.rank(m_names[i]))
            matches.push_back({ *rank, i });
    // Keys are made for every name, not only the matches, so they index like `m_names`; later
    // searches reuse them.
    if (m_sortKeys.empty() && !matches.empty()) {
        m_sortKeys.reserve(m_names.size());
        for (const QString& name : m_names)
            m_sortKeys.push_back(m_collator.sortKey(name));
    }
    // A stable sort keeps list order for names with equal rank and equal keys.
    std::stable_sort(matches.begin(), matches.end(), [this](const Match& a, const Match& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return m_sortKeys[a.index].compare(m_sortKeys[b.index]) < 0;
    });
    QList<InstalledApp> result;
    result.reserve(qsizetype(matches.size()));
    for (const Match& match : matches)
        result.append(m_apps[match.index]);
    return result;
}

std::optional<int> AppSearchIndex::matchRank(const QString& name, const QString& query, const QLocale& locale)
{
    // Builds a fresh collator for a single name, with no index.
    const QCollator collator = caseInsensitiveCollator(locale);
    return Matcher(query, collator).rank(composed(name));
}
