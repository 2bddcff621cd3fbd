#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

// A release's version as feeds and builds write it: dot-separated numbers, an optional pre-release
// tag after "-" ("1.4.0-beta.2") and build metadata after "+", which does not count. A pre-release
// comes before its release; its dot-separated parts compare as numbers when both are numbers,
// numbers before words, words by their text, and a shorter tag first when all else is equal.
struct AppVersion {
    QList<quint64> numbers;
    QStringList preRelease;

    static std::optional<AppVersion> parse(QStringView text);

    std::strong_ordering operator<=>(const AppVersion& other) const;
    bool operator==(const AppVersion& other) const { return (*this <=> other) == 0; }
};
