#pragma once

#include <QString>
#include <QStringList>

// The locale's own patterns for the clock's date line and the calendar's title, chosen by ICU from
// skeletons: the fields wanted, in any order ("EEEdMMM"), become the locale's order and words
// ("EEE d. MMM" in German, "M月d日(EEE)" in Japanese).
struct DatePatterns {
    // Weekday, day and month: the date line on a horizontal bar.
    QString weekdayDayMonth = QStringLiteral("EEE d MMM");
    // Day and month: on a vertical bar, where the line is narrow.
    QString dayMonth = QStringLiteral("d MMM");
    // The month's stand-alone name and the year: the calendar's title.
    QString monthYear = QStringLiteral("LLLL y");

    // What the patterns are asked for, in the order `fromFound` takes the answers.
    static QStringList skeletons();
    // The patterns found for `skeletons()`; the plain ones above stand in where an answer is
    // missing, empty or unlikely.
    static DatePatterns fromFound(const QStringList& found);

    bool operator==(const DatePatterns&) const = default;
};
