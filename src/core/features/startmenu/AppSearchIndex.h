#pragma once

#include "core/models/InstalledApp.h"

#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// The installed applications made ready for searching by name: each name in composed form and its
// collation key, made once per list, so that each keystroke only compares.
//
// A name ranks 0 when it begins with the query, 1 when one of its words does (words part at spaces,
// hyphens and underscores), both by case folding without regard to the locale and with accents
// counting; 2 when it holds the query anywhere in the locale's case-insensitive collation (where
// Turkish dotless and dotted i differ from the English ones). Matches come lower rank first, then
// by name in the locale's case-insensitive order, equal names in the list's own order.
class AppSearchIndex {
public:
    explicit AppSearchIndex(QList<InstalledApp> apps = {}, const QLocale& locale = QLocale());

    const QList<InstalledApp>& apps() const { return m_apps; }
    // The list unchanged for a query of spaces and tabs only.
    QList<InstalledApp> filtered(const QString& query) const;

    // The query with the spaces and tabs around it taken away (line breaks stay).
    static QString trimmedQuery(const QString& query);
    static std::optional<int> matchRank(const QString& name, const QString& query, const QLocale& locale = QLocale());

private:
    class Matcher;

    QList<InstalledApp> m_apps;
    QStringList m_names;
    QCollator m_collator;
    // Made at the first search: a list that is replaced before anyone types costs nothing.
    mutable std::vector<QCollatorSortKey> m_sortKeys;
};
