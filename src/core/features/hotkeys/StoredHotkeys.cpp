/*
 * Maps hotkey names to preference properties and serves the HotkeyStoring interface through them.
 * A name counts only when it is in HotkeyNames::all() and has a preference setting; for any other
 * name reads give an empty text, writes do nothing and nothing is held elsewhere. Changes from the
 * preferences store and from the desktop's key grabs are passed on as `changed`, but only for
 * hotkey names.
 */
#include "StoredHotkeys.h"

#include "HotkeyNames.h"
#include "core/models/PreferenceSettings.h"
#include "core/ports/HotkeyGrabbing.h"
#include "core/services/PreferencesStore.h"

namespace {

// The store property of a hotkey's name; null for a name that is none.
const char* propertyOf(const QString& name)
{
    // Built once, on the first call, and reused by every later call.
    static const QStringList names = HotkeyNames::all();
    if (!names.contains(name))
        return nullptr;
    const PreferenceSetting* setting = PreferenceSettings::find(name);
    return setting ? setting->property : nullptr;
}

} // namespace

StoredHotkeys::StoredHotkeys(PreferencesStore& preferences, const HotkeyGrabbing& grabs, QObject* parent)
    : HotkeyStoring(parent)
    , m_preferences(preferences)
    , m_grabs(grabs)
{
    // Both sources report any name, so this filter keeps unrelated preference writes from raising
    // `changed`.
    const auto changedIfHotkey = [this](const QString& name) {
        if (propertyOf(name))
            emit changed(name);
    };
    connect(&preferences, &PreferencesStore::stored, this, changedIfHotkey);
    connect(&grabs, &HotkeyGrabbing::grabChanged, this, changedIfHotkey);
}

QString StoredHotkeys::sequence(const QString& name) const
{
    const char* property = propertyOf(name);
    return property ? m_preferences.property(property).toString() : QString();
}

void StoredHotkeys::setSequence(const QString& name, const QString& sequence)
{
    if (const char* property = propertyOf(name))
        m_preferences.setProperty(property, sequence);
}

bool StoredHotkeys::isHeldElsewhere(const QString& name) const
{
    return propertyOf(name) && m_grabs.isHeldElsewhere(name);
}
