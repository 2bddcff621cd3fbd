/*
 * Checks KeyChords, which converts between a shortcut's portable text and the keysym plus Qt
 * modifiers that a key grab needs. It also turns Qt modifiers into the keyboard's modifier mask,
 * including every variant with lock keys held. ModifierBits says which mask bit each modifier and
 * lock has on a keyboard. The tests change one field of its defaults to model other layouts.
 */
#include "core/features/hotkeys/KeyChord.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Alt and Meta together, the modifiers of the default hotkeys.
constexpr Qt::KeyboardModifiers altSuper = Qt::AltModifier | Qt::MetaModifier;

TEST(KeyChord, PortableTextBecomesKeysymAndModifiersAndBack)
{
    struct Case {
        const char* text;
        quint32 keysym;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        { "Meta+Alt+Space", 0x20, altSuper },
        { "Meta+Alt+D", 0x64, altSuper }, // letters are grabbed by their lower-case keysym
        { "Meta+Alt+1", 0x31, altSuper }, { "Meta+Alt+9", 0x39, altSuper },
        { "Ctrl+Shift+Esc", 0xff1b, Qt::ControlModifier | Qt::ShiftModifier }, { "Alt+F4", 0xffc1, Qt::AltModifier },
        { "F35", 0xffe0, {} }, { "Meta+Return", 0xff0d, Qt::MetaModifier },
        { "Ctrl+Alt+Del", 0xffff, Qt::ControlModifier | Qt::AltModifier }, { "Meta+Left", 0xff51, Qt::MetaModifier },
        { "Meta+PgDown", 0xff56, Qt::MetaModifier }, { "Print", 0xff61, {} }, { "Volume Up", 0x1008ff13, {} },
        { "Meta+Media Play", 0x1008ff14, Qt::MetaModifier }, { "Ctrl+/", 0x2f, Qt::ControlModifier },
        { "Meta+\xc3\x96", 0xf6, Qt::MetaModifier }, // Latin-1: the keysym is the character
        { "Meta+\xd0\x96", 0x01000436, Qt::MetaModifier }, // beyond it: the Unicode keysym range
    };
    // Each text must parse and print back unchanged, so the table also fixes the spelling
    // toPortableText produces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<KeyChord> chord = KeyChords::fromPortableText(QString::fromUtf8(c.text));
        ASSERT_TRUE(chord.has_value());
        EXPECT_EQ(chord->keysym, c.keysym);
        EXPECT_EQ(chord->modifiers, c.modifiers);
        EXPECT_EQ(KeyChords::toPortableText(*chord), QString::fromUtf8(c.text));
    }
}

TEST(KeyChord, TextThatIsNotOneGrabbableKeyIsNone)
{
    // Rejected: empty text, modifiers without a key, two chords, the keypad modifier, an unknown
    // key name and a key given twice.
    for (const char* text :
        { "", "Meta+Alt", "Ctrl+A, Ctrl+B", "Num+1", "Meta+Num+Enter", "nonsense+key", "Meta+Alt+Space+Space" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(KeyChords::fromPortableText(QString::fromUtf8(text)).has_value());
    }
    EXPECT_EQ(KeyChords::toPortableText({ 0xfe03, altSuper }), ""); // ISO_Level3_Shift has no Qt key
}

TEST(KeyChord, ModifiersTakeTheBitsOfTheKeyboardsModifierMap)
{
    const ModifierBits standard;
    ModifierBits superOnMod3;
    superOnMod3.super = 0x20;
    struct Case {
        Qt::KeyboardModifiers modifiers;
        ModifierBits bits;
        quint16 mask;
    };
    // From this table the default bits are Shift 0x01, Control 0x04, Alt 0x08 and Super 0x40: Alt
    // plus Meta gives 0x48, and moving Super to 0x20 gives 0x28. Keypad and group switch have no
    // bit and add nothing.
    const Case cases[] = {
        { altSuper, standard, 0x48 },
        { altSuper, superOnMod3, 0x28 },
        { Qt::ShiftModifier | Qt::ControlModifier, standard, 0x05 },
        { Qt::KeypadModifier | Qt::GroupSwitchModifier, standard, 0x00 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyChords::modifierMask(c.modifiers, c.bits), c.mask);
}

TEST(KeyChord, EveryCombinationOfTheLocksTheKeyboardHasIsGrabbed)
{
    // Sorting makes the comparison independent of the order the variants come in.
    const auto sorted = [](QList<quint16> masks) {
        std::sort(masks.begin(), masks.end());
        return masks;
    };
    ModifierBits withScrollLock;
    withScrollLock.scrollLock = 0x80;
    ModifierBits noNumLock;
    noNumLock.numLock = 0;
    ModifierBits numAndScrollShared;
    numAndScrollShared.scrollLock = numAndScrollShared.numLock;
    struct Case {
        const char* name;
        ModifierBits bits;
        QList<quint16> masks;
    };
    // With the defaults the lists imply CapsLock at 0x02 and NumLock at 0x10, so 0x48 with
    // neither, either or both gives four masks. ScrollLock at 0x80 doubles that to eight, a
    // NumLock bit of 0 adds nothing, and two locks sharing a bit count once.
    const Case cases[] = {
        { "CapsLock and NumLock", ModifierBits {}, { 0x48, 0x4a, 0x58, 0x5a } },
        { "and ScrollLock", withScrollLock, { 0x48, 0x4a, 0x58, 0x5a, 0xc8, 0xca, 0xd8, 0xda } },
        { "no NumLock on this keyboard", noNumLock, { 0x48, 0x4a } },
        { "two locks on one bit", numAndScrollShared, { 0x48, 0x4a, 0x58, 0x5a } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted(KeyChords::withLockVariants(0x48, c.bits)), c.masks);
    }
    // A lock that is also the chord's own modifier is not added a second time.
    ModifierBits numLockOnMod4;
    numLockOnMod4.numLock = 0x40;
    EXPECT_EQ(sorted(KeyChords::withLockVariants(0x48, numLockOnMod4)), (QList<quint16> { 0x48, 0x4a }));
}

} // namespace
