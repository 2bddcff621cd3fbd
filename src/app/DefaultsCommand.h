#pragma once

#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <optional>

class UserDefaults;

// `pellux defaults read [KEY] | write KEY -bool|-float|-string|-array|-data VALUE... | delete KEY`.
// Returns the exit status: 0 done, 1 failed, 2 bad arguments (a value that does not fit the kind of
// one of Pellux's settings among them).
int runDefaultsCommand(const QStringList& args, UserDefaults& defaults, FILE* out, FILE* err);

// A value given as `-bool|-float|-string|-array|-data VALUE...` (data: the UTF-8 bytes of the text);
// nothing, with `problem` set, when the values do not fit the kind.
std::optional<QVariant> parseDefaultsValue(const QString& kind, const QStringList& values, QString& problem);
