/*
 * Carries out `pellux defaults read|write|delete` on a UserDefaults store and prints to the
 * streams it is given. The status is 0 on success, 1 for a missing key or a failed save, and 2 for
 * usage errors or bad values. parseDefaultsValue turns a kind flag and its words into a QVariant,
 * and `pellux set` uses it too. Keys that belong to Pellux's settings pass through the setting's
 * own parsing before they are stored.
 */
#include "DefaultsCommand.h"

#include "core/models/PreferenceSettings.h"
#include "core/ports/UserDefaults.h"
#include "platform/xdg/DefaultsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

constexpr char usage[] = "usage: pellux defaults read [KEY]\n"
                         "       pellux defaults write KEY -bool true|false | -float NUMBER | -string TEXT | "
                         "-array [TEXT...] | -data TEXT\n"
                         "       pellux defaults delete KEY\n";

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

QString render(const QVariant& value)
{
    // Strings are printed bare, without JSON quotes.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const QJsonValue json = DefaultsJson::toJson(value);
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Indented)).trimmed();
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Indented)).trimmed();
    if (json.isBool())
        return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Numbers get 17 significant digits so a double reads back exactly: 0.1 prints as
    // 0.10000000000000001.
    return QString::number(json.toDouble(), 'g', 17);
}

int read(const QStringList& args, UserDefaults& defaults, FILE* out, FILE* err)
{
    if (args.size() > 1) {
        print(err, QString::fromLatin1(usage));
        return 2;
    }
    if (args.isEmpty()) {
        // With no key, the whole domain is printed as one indented JSON object.
        QJsonObject domain;
        for (const QString& key : defaults.keys())
            domain.insert(key, DefaultsJson::toJson(defaults.value(key)));
        print(out, QString::fromUtf8(QJsonDocument(domain).toJson(QJsonDocument::Indented)));
        return 0;
    }
    const QVariant value = defaults.value(args.first());
    // An invalid value means the key is absent, which gives status 1.
    if (!value.isValid()) {
        print(err, QStringLiteral("pellux defaults: no value for %1\n").arg(args.first()));
        return 1;
    }
    print(out, render(value) + u'\n');
    return 0;
}

std::optional<bool> parseBool(const QString& text)
{
    // Case does not matter: "YES" is true, while "2" matches nothing.
    const QString lower = text.toLower();
    if (lower == u"true" || lower == u"yes" || lower == u"1")
        return true;
    if (lower == u"false" || lower == u"no" || lower == u"0")
        return false;
    return std::nullopt;
}

} // namespace

std::optional<QVariant> parseDefaultsValue(const QString& kind, const QStringList& values, QString& problem)
{
    // -array takes any number of words, none included, which gives an empty list.
    if (kind == u"-array")
        return QVariant(values);
    if (values.size() != 1) {
        problem = QStringLiteral("%1 takes exactly one value").arg(kind);
        return std::nullopt;
    }
    const QString& text = values.first();
    if (kind == u"-string")
        return QVariant(text);
    // -data stores the text's UTF-8 bytes.
    if (kind == u"-data")
        return QVariant(text.toUtf8());
    if (kind == u"-bool") {
        if (const auto b = parseBool(text))
            return QVariant(*b);
        problem = QStringLiteral("'%1' is not a Boolean (true, false, yes, no, 1, 0)").arg(text);
        return std::nullopt;
    }
    if (kind == u"-float") {
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number))
            return QVariant(number);
        problem = QStringLiteral("'%1' is not a number").arg(text);
        return std::nullopt;
    }
    problem = QStringLiteral("unknown value kind '%1'").arg(kind);
    return std::nullopt;
}

namespace {

// Keys of Pellux's own settings take only values of their kind, kept within the setting's bounds;
// any other key is kept as given.
int write(const QStringList& args, UserDefaults& defaults, FILE* err)
{
    if (args.size() < 2) {
        print(err, QString::fromLatin1(usage));
        return 2;
    }
    QString problem;
    const auto value = parseDefaultsValue(args[1], args.mid(2), problem);
    // Checked after parsing so it replaces the value's problem: writing to an empty key with -bool
    // maybe reports the empty key.
    if (args[0].isEmpty())
        problem = QStringLiteral("the key is empty");
    if (!value || args[0].isEmpty()) {
        print(err, QStringLiteral("pellux defaults: %1\n").arg(problem) + QString::fromLatin1(usage));
        return 2;
    }
    const PreferenceSetting* setting = PreferenceSettings::find(args[0]);
    // Known settings are parsed and then turned into their stored form; other keys are written as
    // given.
    const auto parsed = setting ? setting->parse(*value, problem) : value;
    if (!parsed) {
        print(err, QStringLiteral("pellux defaults: %1; nothing written\n").arg(problem));
        return 2;
    }
    // A failed save gives 1, not the usage status.
    if (!defaults.setValue(args[0], setting ? setting->toStored(*parsed) : *value)) {
        print(err, QStringLiteral("pellux defaults: could not save %1\n").arg(args[0]));
        return 1;
    }
    return 0;
}

int remove(const QStringList& args, UserDefaults& defaults, FILE* err)
{
    if (args.size() != 1) {
        print(err, QString::fromLatin1(usage));
        return 2;
    }
    // A key with no value is reported as missing before any removal is tried.
    if (!defaults.value(args.first()).isValid()) {
        print(err, QStringLiteral("pellux defaults: no value for %1\n").arg(args.first()));
        return 1;
    }
    if (!defaults.remove(args.first())) {
        print(err, QStringLiteral("pellux defaults: could not save the removal of %1\n").arg(args.first()));
        return 1;
    }
    return 0;
}

} // namespace

int runDefaultsCommand(const QStringList& args, UserDefaults& defaults, FILE* out, FILE* err)
{
    // value(0) is empty when no arguments are given, which falls through to the usage text.
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    if (verb == u"read")
        return read(rest, defaults, out, err);
    if (verb == u"write")
        return write(rest, defaults, err);
    if (verb == u"delete")
        return remove(rest, defaults, err);
    print(err, QString::fromLatin1(usage));
    return 2;
}
