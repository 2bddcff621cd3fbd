#pragma once

#include "core/features/hotkeys/KeyChord.h"

#include <QObject>
#include <QString>

// Keys taken for the whole desktop, each under a name: pressing one reaches Pellux whatever
// window has the focus, and its release is reported. A grab lasts until released, across keymap
// changes.
class HotkeyGrabbing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes `chord` under `name`, in place of what the name held.
    virtual void grab(const QString& name, const KeyChord& chord) = 0;
    virtual void release(const QString& name) = 0;
    // Pressing the chord of `name` now reaches Pellux.
    virtual bool isGrabbed(const QString& name) const = 0;
    // Another program holds the chord of `name`, so it does not reach Pellux.
    virtual bool isHeldElsewhere(const QString& name) const = 0;

signals:
    void keyReleased(const QString& name);
    // Whether `name` is grabbed or held elsewhere may have changed.
    void grabChanged(const QString& name);
};
