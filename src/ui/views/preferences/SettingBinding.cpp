/*
 * Reads and writes one setting through the store's Qt property for its key; the property name is
 * looked up once in PreferenceSettings when the binding is built. follow shows the value now, then
 * listens to the store's stored signal and re-reads the property whenever the stored key matches.
 */
#include "SettingBinding.h"

#include "core/models/PreferenceSettings.h"
#include "core/services/PreferencesStore.h"

SettingBinding::SettingBinding(PreferencesStore& preferences, const char* key)
    : m_preferences(&preferences)
    , m_key(key)
    , m_property(PreferenceSettings::all()[PreferenceSettings::indexOf(key)].property)
{
}

QVariant SettingBinding::value() const
{
    return m_preferences->property(m_property);
}

void SettingBinding::assign(const QVariant& value) const
{
    m_preferences->setProperty(m_property, value);
}

QMetaObject::Connection SettingBinding::follow(const QObject* context, std::function<void(const QVariant&)> show) const
{
    show(value());
    return QObject::connect(m_preferences, &PreferencesStore::stored, context,
        [preferences = m_preferences, key = QLatin1String(m_key), property = m_property, show = std::move(show)](
            const QString& stored) {
            if (stored == key)
                show(preferences->property(property));
        });
}
