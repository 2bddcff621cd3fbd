#pragma once

#include "SettingEnum.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <variant>

using TextListMap = QMap<QString, QStringList>;

// How each kind of setting is read from the settings domain, checked when assigned, kept within
// bounds and stored. A value is held in a QVariant of the store property's own type.
//
// Every rule answers the same questions:
//   fallback()          the value when nothing usable is stored
//   load(stored)        the value a stored object gives at start-up: anything unusable gives the fallback
//   parse(stored)       the value an assignment gives; nothing when the object is not of the kind
//   bounded(value)      the value kept within the rule's range and lengths
//   toStored(value)     the object written to the settings domain
//   expected()          what the setting takes, for messages

struct RealRule {
    double fallbackValue;
    double minimum;
    double maximum;

    QVariant fallback() const { return fallbackValue; }
    QVariant load(const QVariant& stored) const;
    std::optional<QVariant> parse(const QVariant& stored) const;
    // NaN and infinities give the fallback.
    QVariant bounded(const QVariant& value) const;
    QVariant toStored(const QVariant& value) const { return value.toDouble(); }
    QString expected() const;
};

struct BooleanRule {
    bool fallbackValue;

    QVariant fallback() const { return fallbackValue; }
    // A setting that defaults to true takes only a stored Boolean; the others read the way a
    // defaults domain reads a Boolean ("YES", 1), where anything unrecognised is false.
    QVariant load(const QVariant& stored) const;
    std::optional<QVariant> parse(const QVariant& stored) const;
    QVariant bounded(const QVariant& value) const { return value.toBool(); }
    QVariant toStored(const QVariant& value) const { return value.toBool(); }
    QString expected() const;
};

struct TextRule {
    qsizetype maxLength;

    QVariant fallback() const { return QString(); }
    QVariant load(const QVariant& stored) const;
    std::optional<QVariant> parse(const QVariant& stored) const;
    QVariant bounded(const QVariant& value) const;
    QVariant toStored(const QVariant& value) const { return value.toString(); }
    QString expected() const;
};

struct TextListRule {
    qsizetype maxCount;
    qsizetype maxLength;

    QVariant fallback() const { return QStringList(); }
    QVariant load(const QVariant& stored) const;
    // A list holding anything but texts is not a list of texts.
    std::optional<QVariant> parse(const QVariant& stored) const;
    QVariant bounded(const QVariant& value) const;
    QVariant toStored(const QVariant& value) const { return value.toStringList(); }
    QString expected() const;
};

// One of the raw values of a setting enum, matched exactly.
struct ChoiceRule {
    QVariant fallbackValue;
    QStringList rawValues;
    QVariant (*fromRaw)(const QString& raw); // invalid for text that is no raw value
    QString (*toRaw)(const QVariant& value);

    template <typename E> static ChoiceRule of();

    QVariant fallback() const { return fallbackValue; }
    QVariant load(const QVariant& stored) const;
    std::optional<QVariant> parse(const QVariant& stored) const;
    QVariant bounded(const QVariant& value) const { return value; }
    QVariant toStored(const QVariant& value) const { return toRaw(value); }
    QString expected() const;
};

// A record list kept as data holding UTF-8 JSON: decoded whole, or not at all.
struct RecordRule {
    // Data longer than this is refused before decoding.
    static constexpr qsizetype maxBytes = 1 << 20;

    const char* description; // what the data holds, for messages
    QVariant fallbackValue;
    std::optional<QVariant> (*decode)(const QByteArray& json);
    QByteArray (*encode)(const QVariant& value);
    QVariant (*cap)(const QVariant& value);

    QVariant fallback() const { return fallbackValue; }
    QVariant load(const QVariant& stored) const;
    std::optional<QVariant> parse(const QVariant& stored) const;
    QVariant bounded(const QVariant& value) const { return cap(value); }
    QVariant toStored(const QVariant& value) const { return encode(value); }
    QString expected() const;
};

// Lists of texts by key, kept as a dictionary of string arrays. Texts longer than `maxLength` are
// dropped, not cut: a cut location would name another place.
struct TextListMapRule {
    qsizetype maxKeys;
    qsizetype maxCount; // per key
    qsizetype maxLength;

    QVariant fallback() const { return QVariant::fromValue(TextListMap()); }
    QVariant load(const QVariant& stored) const;
    // Anything but a dictionary whose every value is a list of texts is not one.
    std::optional<QVariant> parse(const QVariant& stored) const;
    QVariant bounded(const QVariant& value) const;
    QVariant toStored(const QVariant& value) const;
    QString expected() const;
};

// A keyboard shortcut: one key with its modifiers in Qt's portable text ("Meta+Alt+Space"), or
// the empty text for none.
struct ShortcutRule {
    const char* fallbackText; // in the form bounded() gives

    QVariant fallback() const { return QString::fromLatin1(fallbackText); }
    QVariant load(const QVariant& stored) const;
    // Text that names no key, or more than one key in a row, is not a shortcut.
    std::optional<QVariant> parse(const QVariant& stored) const;
    // The portable text Qt writes for it; the empty text when it is no shortcut.
    QVariant bounded(const QVariant& value) const;
    QVariant toStored(const QVariant& value) const { return value.toString(); }
    QString expected() const;
};

using SettingRule = std::variant<RealRule, BooleanRule, TextRule, TextListRule, TextListMapRule, ChoiceRule, RecordRule,
    ShortcutRule>;

namespace SettingRules {

// `text` cut to at most `maxLength` UTF-16 units, never inside a surrogate pair.
QString capped(const QString& text, qsizetype maxLength);
// The kind of a stored object in words ("a number", "the text \"vlc\""), for messages.
QString describe(const QVariant& stored);

} // namespace SettingRules

template <typename E> ChoiceRule ChoiceRule::of()
{
    QStringList raw;
    for (const auto& c : SettingEnumTraits<E>::cases)
        raw.append(QString::fromLatin1(c.raw));
    return {
        QVariant::fromValue(SettingEnumTraits<E>::fallback),
        raw,
        [](const QString& text) {
            const std::optional<E> value = SettingEnum::parse<E>(text);
            return value ? QVariant::fromValue(*value) : QVariant();
        },
        [](const QVariant& value) { return SettingEnum::rawValue(value.value<E>()); },
    };
}
