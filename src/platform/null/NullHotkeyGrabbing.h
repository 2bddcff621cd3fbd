#pragma once

#include "core/ports/HotkeyGrabbing.h"

// Where no window system is reachable: no key is ever taken.
class NullHotkeyGrabbing final : public HotkeyGrabbing {
    Q_OBJECT
public:
    using HotkeyGrabbing::HotkeyGrabbing;

    void grab(const QString&, const KeyChord&) override { }
    void release(const QString&) override { }
    bool isGrabbed(const QString&) const override { return false; }
    bool isHeldElsewhere(const QString&) const override { return false; }
};
