#pragma once

#include "HotkeyStoring.h"

class PreferencesStore;

// The shortcuts as the settings keep them, before any of them is grabbed: nothing is held
// elsewhere as long as nothing asks the window system for them.
class StoredHotkeys final : public HotkeyStoring {
    Q_OBJECT
public:
    explicit StoredHotkeys(PreferencesStore& preferences, QObject* parent = nullptr);

    QString sequence(const QString& name) const override;
    void setSequence(const QString& name, const QString& sequence) override;
    bool isHeldElsewhere(const QString&) const override { return false; }

private:
    PreferencesStore& m_preferences;
};
