#pragma once

#include "XcbConnection.h"
#include "core/ports/HotkeyGrabbing.h"

#include <QHash>
#include <QTimer>

#include <xcb/xcb_keysyms.h>

#include <memory>

class X11EventHub;

// Passive key grabs on the root window, one per key that makes the chord's keysym in the current
// keymap and per combination of the lock modifiers (CapsLock, NumLock, ScrollLock), so a hotkey
// works whatever lock is on. A new keymap or modifier map takes every grab again. A grab another
// client holds is refused by the server (BadAccess); the name then holds nothing and counts as held
// elsewhere. The release of the key that pressed a grabbed chord is reported, whatever modifiers
// were let go first.
class X11HotkeyGrabbing final : public HotkeyGrabbing {
    Q_OBJECT
public:
    X11HotkeyGrabbing(XcbConnection connection, X11EventHub& events, QObject* parent = nullptr);
    ~X11HotkeyGrabbing() override;

    void grab(const QString& name, const KeyChord& chord) override;
    void release(const QString& name) override;
    bool isGrabbed(const QString& name) const override;
    bool isHeldElsewhere(const QString& name) const override;

private:
    enum class Outcome { Grabbed, HeldElsewhere, NoKey };
    struct Grab {
        KeyChord chord;
        QList<xcb_keycode_t> keycodes;
        quint16 mask = 0;
        Outcome outcome = Outcome::NoKey;
    };

    void subscribe(X11EventHub& events);
    void readKeymap();
    ModifierBits readModifierBits() const;
    void take(const QString& name, Grab& grab);
    void untake(const Grab& grab, const ModifierBits& bits);
    void takeAllAgain();
    bool onKeyPress(const xcb_generic_event_t* event);
    bool onKeyRelease(const xcb_generic_event_t* event);
    quint16 chordModifiers(quint16 state) const;
    bool isDown(xcb_keycode_t keycode) const;

    XcbConnection m_x;
    std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> m_symbols;
    ModifierBits m_bits;
    QHash<QString, Grab> m_grabs;
    // The grabbed name each held-down key pressed, until the key is released.
    QHash<xcb_keycode_t, QString> m_pressed;
    // One keymap change arrives as several events.
    QTimer m_keymapSettle;
};
