#pragma once

#include "SettingRules.h"

#include <optional>
#include <span>

// One setting of the store: its key in the settings domain, the store property that holds it, and
// the rule of its kind (default, bounds, stored form).
struct PreferenceSetting {
    const char* key;
    const char* property;
    SettingRule rule;

    QVariant fallback() const;
    // What the stored object gives at start-up: anything missing or unusable gives the default.
    QVariant load(const QVariant& stored) const;
    // The value an assignment of `stored` gives, kept within bounds; nothing, with `problem` set to
    // a sentence naming the key, when the object is not of the setting's kind.
    std::optional<QVariant> parse(const QVariant& stored, QString& problem) const;
    QVariant bounded(const QVariant& value) const;
    QVariant toStored(const QVariant& value) const;
    QString expected() const;
};

// Every setting of the store, declared once. Loading, assigning, storing and checking a value
// given by a user all go by this table; adding a setting is one row plus its store property.
namespace PreferenceSettings {

std::span<const PreferenceSetting> all();
const PreferenceSetting* find(const QString& key);
// The row of a key constant of PreferenceKeys; -1 for none.
qsizetype indexOf(const char* key);

} // namespace PreferenceSettings
