#pragma once

#include <QMetaObject>
#include <QVariant>

#include <functional>

class PreferencesStore;
class QObject;

// One setting of the store as a control sees it, by its key: the value, assigning it, and every
// value stored after, whoever assigned it (this view, another copy of it, `pellux set`).
class SettingBinding {
public:
    SettingBinding(PreferencesStore& preferences, const char* key);

    const char* key() const { return m_key; }
    QVariant value() const;
    void assign(const QVariant& value) const;
    // `show` gets the value now and after every assignment once the store holds it, for as long as
    // `context` lives.
    QMetaObject::Connection follow(const QObject* context, std::function<void(const QVariant&)> show) const;

private:
    PreferencesStore* m_preferences;
    const char* m_key;
    const char* m_property;
};
