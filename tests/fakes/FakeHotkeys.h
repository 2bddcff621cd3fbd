/*
 * Shortcut storage in memory, where sequences maps names to key sequences and held marks those
 * another program holds. Both setters emit changed for the name, so listeners react as they would
 * to the real store.
 */
#pragma once

#include "core/features/hotkeys/HotkeyStoring.h"

#include <QHash>
#include <QSet>

// Shortcuts by name in memory; which ones another program holds is scripted.
class FakeHotkeys : public HotkeyStoring {
    Q_OBJECT
public:
    using HotkeyStoring::HotkeyStoring;

    // A name that was never set gives an empty sequence.
    QString sequence(const QString& name) const override { return sequences.value(name); }
    void setSequence(const QString& name, const QString& sequence) override
    {
        sequences.insert(name, sequence);
        emit changed(name);
    }
    bool isHeldElsewhere(const QString& name) const override { return held.contains(name); }

    void setHeld(const QString& name, bool isHeld)
    {
        if (isHeld)
            held.insert(name);
        else
            held.remove(name);
        emit changed(name);
    }

    QHash<QString, QString> sequences;
    QSet<QString> held;
};
