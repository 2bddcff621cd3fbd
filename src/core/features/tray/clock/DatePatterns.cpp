#include "DatePatterns.h"

namespace {

// Real patterns are a few fields long; anything longer came from a broken answer.
constexpr qsizetype longestPattern = 64;

void take(const QStringList& found, qsizetype index, QString& pattern)
{
    const QString answer = found.value(index).trimmed();
    if (!answer.isEmpty() && answer.size() <= longestPattern)
        pattern = answer;
}

} // namespace

QStringList DatePatterns::skeletons()
{
    return { QStringLiteral("EEEdMMM"), QStringLiteral("dMMM"), QStringLiteral("LLLLyyyy") };
}

DatePatterns DatePatterns::fromFound(const QStringList& found)
{
    DatePatterns patterns;
    take(found, 0, patterns.weekdayDayMonth);
    take(found, 1, patterns.dayMonth);
    take(found, 2, patterns.monthYear);
    return patterns;
}
