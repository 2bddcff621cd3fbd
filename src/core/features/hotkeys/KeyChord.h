#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

// One key with its modifiers as the X server names it: a keysym and the modifiers Shift, Control,
// Alt and Super (Qt's Meta). The X modifier bits each of these sits on depend on the keyboard's
// modifier map, so they are given by `ModifierBits`.
struct KeyChord {
    quint32 keysym = 0;
    Qt::KeyboardModifiers modifiers;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// Where the keyboard's modifier map puts each modifier, as X modifier-mask bits; zero for one it
// does not have (ScrollLock is often on none).
struct ModifierBits {
    quint16 shift = 0x01;
    quint16 capsLock = 0x02;
    quint16 control = 0x04;
    quint16 alt = 0x08;
    quint16 numLock = 0x10;
    quint16 super = 0x40;
    quint16 scrollLock = 0;

    quint16 locks() const { return capsLock | numLock | scrollLock; }

    friend bool operator==(const ModifierBits&, const ModifierBits&) = default;
};

namespace KeyChords {

// One key with its modifiers in Qt's portable text ("Meta+Alt+Space"); nothing for the empty text,
// a sequence of several keys, modifiers alone, a keypad key or a key X has no keysym for.
std::optional<KeyChord> fromPortableText(const QString& text);
QString toPortableText(const KeyChord& chord);

quint16 modifierMask(Qt::KeyboardModifiers modifiers, const ModifierBits& bits);
// The masks to grab so the chord works whatever of CapsLock, NumLock and ScrollLock is on: `mask`
// with every combination of the lock bits the keyboard has.
QList<quint16> withLockVariants(quint16 mask, const ModifierBits& bits);

} // namespace KeyChords
