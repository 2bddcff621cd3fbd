#pragma once

#include "core/ports/HotkeyGrabbing.h"

#include <QHash>
#include <QSet>

// Keeps the chord grabbed under each name; tests say which chords another program holds and
// press keys with `release`.
class FakeHotkeyGrabbing : public HotkeyGrabbing {
    Q_OBJECT
public:
    using HotkeyGrabbing::HotkeyGrabbing;

    void grab(const QString& name, const KeyChord& chord) override
    {
        ++grabCount;
        grabs.remove(name);
        held.remove(name);
        if (heldByOthers.contains(chord))
            held.insert(name);
        else
            grabs.insert(name, chord);
        emit grabChanged(name);
    }
    void release(const QString& name) override
    {
        grabs.remove(name);
        held.remove(name);
        emit grabChanged(name);
    }
    bool isGrabbed(const QString& name) const override { return grabs.contains(name); }
    bool isHeldElsewhere(const QString& name) const override { return held.contains(name); }

    // The user presses and lets go the chord of `name`.
    void press(const QString& name)
    {
        if (grabs.contains(name))
            emit keyReleased(name);
    }

    QHash<QString, KeyChord> grabs;
    QSet<QString> held;
    // The chords other programs hold.
    QList<KeyChord> heldByOthers;
    int grabCount = 0;
};
