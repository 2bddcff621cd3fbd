#pragma once

#include "HotkeyStoring.h"

class HotkeyGrabbing;
class PreferencesStore;

// The shortcuts as the settings keep them, and whether another program holds the one of a name as
// the desktop's key grabs tell.
class StoredHotkeys final : public HotkeyStoring {
    Q_OBJECT
public:
    // Both outlive this.
    StoredHotkeys(PreferencesStore& preferences, const HotkeyGrabbing& grabs, QObject* parent = nullptr);

    QString sequence(const QString& name) const override;
    void setSequence(const QString& name, const QString& sequence) override;
    bool isHeldElsewhere(const QString& name) const override;

private:
    PreferencesStore& m_preferences;
    const HotkeyGrabbing& m_grabs;
};
