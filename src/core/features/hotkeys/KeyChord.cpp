/*
 * Converts between Qt's portable shortcut text and chords of keysym plus modifiers, and builds the
 * X modifier masks a grab uses. The text's single key combination is checked for allowed
 * modifiers. Its key is then mapped to a keysym through the named-key table, the function-key
 * range or the key's own character. toPortableText runs the same lookups backwards.
 * withLockVariants expands one mask into every combination of lock bits, so a grab still matches
 * while a lock is on.
 */
#include "KeyChord.h"

#include <QKeySequence>

#include <array>

namespace {

// Unicode characters beyond Latin-1 have keysyms of their own range.
constexpr quint32 unicodeKeysymBase = 0x01000000;
// Keysyms in this range are the code point plus unicodeKeysymBase: U+0436 becomes 0x01000436.
constexpr quint32 firstUnicodeKeysym = 0x01000100;
constexpr quint32 lastUnicodeKeysym = 0x0110ffff;

struct NamedKey {
    Qt::Key key;
    quint32 keysym;
};

// The keys Qt does not name by their character, with the keysyms of X's keysymdef.h.
constexpr auto namedKeys = std::to_array<NamedKey>({
    { Qt::Key_Escape, 0xff1b },
    { Qt::Key_Tab, 0xff09 },
    { Qt::Key_Backtab, 0xfe20 },
    { Qt::Key_Backspace, 0xff08 },
    { Qt::Key_Return, 0xff0d },
    { Qt::Key_Enter, 0xff8d },
    { Qt::Key_Insert, 0xff63 },
    { Qt::Key_Delete, 0xffff },
    { Qt::Key_Pause, 0xff13 },
    { Qt::Key_Print, 0xff61 },
    { Qt::Key_SysReq, 0xff15 },
    { Qt::Key_Clear, 0xff0b },
    { Qt::Key_Home, 0xff50 },
    { Qt::Key_End, 0xff57 },
    { Qt::Key_Left, 0xff51 },
    { Qt::Key_Up, 0xff52 },
    { Qt::Key_Right, 0xff53 },
    { Qt::Key_Down, 0xff54 },
    { Qt::Key_PageUp, 0xff55 },
    { Qt::Key_PageDown, 0xff56 },
    { Qt::Key_Menu, 0xff67 },
    { Qt::Key_Help, 0xff6a },
    { Qt::Key_VolumeDown, 0x1008ff11 },
    { Qt::Key_VolumeMute, 0x1008ff12 },
    { Qt::Key_VolumeUp, 0x1008ff13 },
    { Qt::Key_MediaPlay, 0x1008ff14 },
    { Qt::Key_MediaStop, 0x1008ff15 },
    { Qt::Key_MediaPrevious, 0x1008ff16 },
    { Qt::Key_MediaNext, 0x1008ff17 },
    { Qt::Key_HomePage, 0x1008ff18 },
    { Qt::Key_LaunchMail, 0x1008ff19 },
    { Qt::Key_Search, 0x1008ff1b },
    { Qt::Key_Calculator, 0x1008ff1d },
    { Qt::Key_Explorer, 0x1008ff5d },
});

constexpr quint32 firstFunctionKeysym = 0xffbe; // F1
// F1 through F35. Qt's function keys are consecutive, as are their keysyms, so Key_F3 maps to
// 0xffbe + 2 = 0xffc0.
constexpr int functionKeyCount = 35;

// Keys outside these three groups, such as a modifier key on its own, get no keysym.
std::optional<quint32> keysymOf(Qt::Key key)
{
    for (const NamedKey& named : namedKeys)
        if (named.key == key)
            return named.keysym;
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + functionKeyCount)
        return firstFunctionKeysym + (key - Qt::Key_F1);
    // Below Qt's special keys a key is its character; letters are named by their lower case, as
    // the keyboard's first level has them.
    if (key >= 0x20 && key < 0x01000000 && !(key >= 0x7f && key < 0xa0)) {
        // Qt::Key_A (0x41) becomes keysym 0x61, and U+0416 becomes 0x01000436. The range check
        // above leaves out DEL and the C1 controls.
        const char32_t character = QChar::toLower(char32_t(key));
        return character <= 0xff ? quint32(character) : unicodeKeysymBase + character;
    }
    return std::nullopt;
}

// The inverse of keysymOf. Printable Latin-1 keysyms and Unicode keysyms come back upper-cased, so
// 0x61 gives Qt::Key_A.
std::optional<Qt::Key> keyOf(quint32 keysym)
{
    for (const NamedKey& named : namedKeys)
        if (named.keysym == keysym)
            return named.key;
    if (keysym >= firstFunctionKeysym && keysym < firstFunctionKeysym + functionKeyCount)
        return Qt::Key(Qt::Key_F1 + (keysym - firstFunctionKeysym));
    if ((keysym >= 0x20 && keysym < 0x7f) || (keysym >= 0xa0 && keysym <= 0xff))
        return Qt::Key(QChar::toUpper(char32_t(keysym)));
    if (keysym >= firstUnicodeKeysym && keysym <= lastUnicodeKeysym)
        return Qt::Key(QChar::toUpper(char32_t(keysym - unicodeKeysymBase)));
    return std::nullopt;
}

constexpr Qt::KeyboardModifiers chordModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

namespace KeyChords {

std::optional<KeyChord> fromPortableText(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Empty text is rejected, and so is a sequence of two or more combinations.
    if (sequence.count() != 1)
        return std::nullopt;
    const QKeyCombination combination = sequence[0];
    // The keypad's keys change with NumLock; the grab would follow one of their two meanings only.
    if (combination.keyboardModifiers() & ~chordModifiers)
        return std::nullopt;
    const std::optional<quint32> keysym = keysymOf(combination.key());
    if (!keysym)
        return std::nullopt;
    return KeyChord { *keysym, combination.keyboardModifiers() };
}

QString toPortableText(const KeyChord& chord)
{
    const std::optional<Qt::Key> key = keyOf(chord.keysym);
    if (!key)
        return {};
    // Modifiers other than Shift, Control, Alt and Meta are dropped. A keysym with no Qt key gives
    // empty text, the same text that means no shortcut.
    return QKeySequence(QKeyCombination(chord.modifiers & chordModifiers, *key)).toString(QKeySequence::PortableText);
}

// Sets, for each Qt modifier present, the bit that `bits` assigns it; a zero bit adds nothing.
quint16 modifierMask(Qt::KeyboardModifiers modifiers, const ModifierBits& bits)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= bits.shift;
    if (modifiers & Qt::ControlModifier)
        mask |= bits.control;
    if (modifiers & Qt::AltModifier)
        mask |= bits.alt;
    if (modifiers & Qt::MetaModifier)
        mask |= bits.super;
    return mask;
}

QList<quint16> withLockVariants(quint16 mask, const ModifierBits& bits)
{
    // Distinct lock bits only: a map may put two locks on one modifier, or one on a chord's own.
    QList<quint16> locks;
    for (const quint16 lock : { bits.capsLock, bits.numLock, bits.scrollLock })
        if (lock && !(lock & mask) && !locks.contains(lock))
            locks.append(lock);
    QList<quint16> masks;
    // Every subset of the distinct locks is OR-ed onto the mask. With caps and num lock on
    // separate bits and no scroll lock bit, four masks result, the plain mask first.
    for (quint32 combination = 0; combination < (1u << locks.size()); ++combination) {
        quint16 variant = mask;
        for (qsizetype i = 0; i < locks.size(); ++i)
            if (combination & (1u << i))
                variant |= locks[i];
        masks.append(variant);
    }
    return masks;
}

} // namespace KeyChords
