/*
 * Keeps named keyboard shortcuts grabbed on the root window and reports when the key that fired
 * one is let go. Each grab call looks up the keys that make the chord's keysym and the modifier
 * bits of the current keymap, then places one passive grab per key and lock combination. Key press
 * events fill m_pressed, and key release events empty it and emit keyReleased. Core MappingNotify
 * and XKB keymap events restart a short timer, so a burst of them leads to one takeAllAgain, which
 * rereads the keymap and places again only the grabs it changed.
 */
#include "X11HotkeyGrabbing.h"

#include "X11EventHub.h"
#include "core/LogCategories.h"

// xkb.h names a field "explicit", which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace {

// Time the keymap must stay quiet before the grabs are taken again; each keymap event restarts the
// wait.
constexpr int keymapSettleMs = 50;
constexpr quint16 keymapEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
// The keysyms that tell which modifier bit is which (keysymdef.h).
constexpr quint32 metaL = 0xffe7, metaR = 0xffe8, altL = 0xffe9, altR = 0xffea, superL = 0xffeb, superR = 0xffec;
// Keysyms that tell which modifier bits are the locks, so that grabs can be repeated with each
// lock on and off and key states can be read with the locks left out.
constexpr quint32 numLockSym = 0xff7f, scrollLockSym = 0xff14;
// Keysym columns read per key: a modifier keysym on a shifted or second-group level still marks
// its modifier bit.
constexpr int keysymColumns = 4;

// Lists the keys that produce a keysym in the current keymap, each key once; the result is empty
// when no key makes it.
QList<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, quint32 keysym)
{
    QList<xcb_keycode_t> keycodes;
    // The returned array ends at XCB_NO_SYMBOL and is allocated for the caller, hence the free
    // below; a null result leaves the list empty.
    xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, keysym);
    for (xcb_keycode_t* code = found; code && *code != XCB_NO_SYMBOL; ++code)
        if (!keycodes.contains(*code))
            keycodes.append(*code);
    std::free(found);
    return keycodes;
}

} // namespace

X11HotkeyGrabbing::X11HotkeyGrabbing(XcbConnection connection, X11EventHub& events, QObject* parent)
    : HotkeyGrabbing(parent)
    , m_x(connection)
    , m_symbols(xcb_key_symbols_alloc(connection.connection()), &xcb_key_symbols_free)
{
    // The modifier bits are read only after m_symbols exists, since readModifierBits looks keysyms
    // up through it. Events are subscribed last, so no handler runs before the state it uses is
    // set.
    m_keymapSettle.setSingleShot(true);
    m_keymapSettle.setInterval(keymapSettleMs);
    connect(&m_keymapSettle, &QTimer::timeout, this, &X11HotkeyGrabbing::takeAllAgain);
    m_bits = readModifierBits();
    subscribe(events);
}

X11HotkeyGrabbing::~X11HotkeyGrabbing()
{
    // Ungrab requests are unchecked and only queued, so the flush sends them before the connection
    // may be used no more.
    for (const Grab& grab : std::as_const(m_grabs))
        untake(grab, m_bits);
    m_x.flush();
}

void X11HotkeyGrabbing::subscribe(X11EventHub& events)
{
    // Each handler returns false, so Qt still sees every key and mapping event.
    events.onEvent(XCB_KEY_PRESS, this, [this](const xcb_generic_event_t* event) { return onKeyPress(event); });
    events.onEvent(XCB_KEY_RELEASE, this, [this](const xcb_generic_event_t* event) { return onKeyRelease(event); });
    events.onEvent(XCB_MAPPING_NOTIFY, this, [this](const xcb_generic_event_t* event) {
        // Pointer button remaps leave keys untouched; keyboard and modifier remaps restart the
        // settle timer.
        if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER)
            m_keymapSettle.start();
        return false;
    });
    // Qt selects these XKB events on this connection too; selecting them again changes nothing of
    // its selection, and XKB clients may not get the core MappingNotify at all.
    xcb_connection_t* c = m_x.connection();
    // XKB requests need use_extension first; its reply is only waited for and freed.
    std::free(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    // All XKB events arrive under one event code with the kind in xkbType, hence event number 0
    // and the check on xkbType inside the handler.
    const bool hasXkb = events.onExtensionEvent(&xcb_xkb_id, 0, this, [this](const xcb_generic_event_t* event) {
        const quint8 type = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event)->xkbType;
        if (type == XCB_XKB_NEW_KEYBOARD_NOTIFY || type == XCB_XKB_MAP_NOTIFY)
            m_keymapSettle.start();
        return false;
    });
    if (hasXkb)
        xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, keymapEvents, 0, keymapEvents, 0, 0, nullptr);
    m_x.flush();
}

void X11HotkeyGrabbing::grab(const QString& name, const KeyChord& chord)
{
    // Replacing a name first drops the old grab, so a changed chord does not leave its old keys
    // held.
    if (const auto old = m_grabs.constFind(name); old != m_grabs.constEnd())
        untake(*old, m_bits);
    // The outcome starts as NoKey so that take fills every field itself.
    Grab grab { .chord = chord, .keycodes = {}, .mask = 0, .outcome = Outcome::NoKey };
    take(name, grab);
    m_grabs.insert(name, grab);
    emit grabChanged(name);
}

void X11HotkeyGrabbing::release(const QString& name)
{
    const auto found = m_grabs.constFind(name);
    if (found == m_grabs.constEnd())
        return;
    untake(*found, m_bits);
    m_grabs.erase(found);
    // Forgets keys still held for this name, so no keyReleased comes for a shortcut that is gone.
    m_pressed.removeIf([&name](const auto& pressed) { return pressed.value() == name; });
    m_x.flush();
    emit grabChanged(name);
}

bool X11HotkeyGrabbing::isGrabbed(const QString& name) const
{
    const auto found = m_grabs.constFind(name);
    return found != m_grabs.constEnd() && found->outcome == Outcome::Grabbed;
}

bool X11HotkeyGrabbing::isHeldElsewhere(const QString& name) const
{
    const auto found = m_grabs.constFind(name);
    return found != m_grabs.constEnd() && found->outcome == Outcome::HeldElsewhere;
}

void X11HotkeyGrabbing::readKeymap()
{
    m_symbols.reset(xcb_key_symbols_alloc(m_x.connection()));
    m_bits = readModifierBits();
}

ModifierBits X11HotkeyGrabbing::readModifierBits() const
{
    ModifierBits bits;
    xcb_connection_t* c = m_x.connection();
    // The modifier map has 8 rows (Shift, Lock, Control, Mod1 to Mod5), each of
    // keycodes_per_modifier keys; a zero keycode marks an unused slot and is skipped.
    xcb_get_modifier_mapping_reply_t* map = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!map)
        return bits;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(map);
    const int perModifier = map->keycodes_per_modifier;
    quint16 alt = 0, meta = 0, super = 0, numLock = 0, scrollLock = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        // Example: if Alt_L's key sits in row 3 (Mod1), bit is 1 << 3 = 0x08 and alt becomes 0x08.
        const auto bit = quint16(1u << modifier);
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
            for (int column = 0; keycode != XCB_NO_SYMBOL && column < keysymColumns; ++column) {
                const quint32 sym = xcb_key_symbols_get_keysym(m_symbols.get(), keycode, column);
                alt |= (sym == altL || sym == altR) ? bit : 0;
                meta |= (sym == metaL || sym == metaR) ? bit : 0;
                super |= (sym == superL || sym == superR) ? bit : 0;
                numLock |= sym == numLockSym ? bit : 0;
                scrollLock |= sym == scrollLockSym ? bit : 0;
            }
        }
    }
    std::free(map);
    // Keyboards without an Alt key of their own use Meta for it.
    if (alt || meta)
        bits.alt = alt ? alt : meta;
    if (super)
        bits.super = super;
    bits.numLock = numLock;
    bits.scrollLock = scrollLock;
    return bits;
}

void X11HotkeyGrabbing::take(const QString& name, Grab& grab)
{
    xcb_connection_t* c = m_x.connection();
    grab.keycodes = keycodesOf(m_symbols.get(), grab.chord.keysym);
    grab.mask = KeyChords::modifierMask(grab.chord.modifiers, m_bits);
    const QString text = KeyChords::toPortableText(grab.chord);
    if (grab.keycodes.isEmpty()) {
        grab.outcome = Outcome::NoKey;
        qCWarning(lcHotkeys, "No key of this keyboard makes the shortcut %s of %s", qUtf8Printable(text),
            qUtf8Printable(name));
        return;
    }
    QList<xcb_void_cookie_t> requests;
    // Every request is queued before any check waits, so the whole set costs one round trip, not
    // one per request.
    for (const xcb_keycode_t keycode : std::as_const(grab.keycodes))
        for (const quint16 mask : KeyChords::withLockVariants(grab.mask, m_bits))
            requests.append(
                xcb_grab_key_checked(c, 0, m_x.root(), mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    for (const xcb_void_cookie_t request : std::as_const(requests)) {
        if (xcb_generic_error_t* error = xcb_request_check(c, request)) {
            refused = true;
            // BadAccess means another client holds the combination, which is expected and reported
            // once below; other errors are logged for each request.
            if (error->error_code != XCB_ACCESS)
                qCWarning(lcHotkeys, "Grabbing the shortcut %s of %s failed (X error %d)", qUtf8Printable(text),
                    qUtf8Printable(name), int(error->error_code));
            std::free(error);
        }
    }
    grab.outcome = refused ? Outcome::HeldElsewhere : Outcome::Grabbed;
    if (!refused)
        return;
    // The shortcut is the other program's: holding some of its lock variants would only make it
    // depend on CapsLock or NumLock which program gets it.
    untake(grab, m_bits);
    m_x.flush();
    qCWarning(
        lcHotkeys, "The shortcut %s of %s is held by another program", qUtf8Printable(text), qUtf8Printable(name));
}

// The bits are passed in because the lock variants must be the ones the grab was made with, which
// after a keymap change are the old bits.
void X11HotkeyGrabbing::untake(const Grab& grab, const ModifierBits& bits)
{
    if (grab.outcome == Outcome::NoKey)
        return;
    // Ungrabbing releases only this client's grabs, so another program's stay where they are.
    for (const xcb_keycode_t keycode : grab.keycodes)
        for (const quint16 mask : KeyChords::withLockVariants(grab.mask, bits))
            xcb_ungrab_key(m_x.connection(), keycode, m_x.root(), mask);
}

void X11HotkeyGrabbing::takeAllAgain()
{
    const ModifierBits before = m_bits;
    readKeymap();
    for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it) {
        // A grab the new keymap leaves as it was stays in place, so no press falls between.
        if (it->outcome != Outcome::NoKey && m_bits == before
            && it->keycodes == keycodesOf(m_symbols.get(), it->chord.keysym))
            continue;
        const Outcome outcome = it->outcome;
        // Ungrabs with the bits from before the change, since the grab's lock variants were built
        // from them.
        untake(*it, before);
        // A key held across the change would report a release for a grab that is no longer in
        // place, so its entry is dropped.
        m_pressed.removeIf([&it](const auto& pressed) { return pressed.value() == it.key(); });
        take(it.key(), *it);
        if (it->outcome != outcome)
            emit grabChanged(it.key());
    }
    m_x.flush();
}

// Keeps only Shift, Control, Alt and Super, so a press with NumLock or CapsLock on still matches
// the grab's mask.
quint16 X11HotkeyGrabbing::chordModifiers(quint16 state) const
{
    return state & (m_bits.shift | m_bits.control | m_bits.alt | m_bits.super);
}

bool X11HotkeyGrabbing::onKeyPress(const xcb_generic_event_t* event)
{
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Only grabbed presses are reported on the root; key events for Qt's own windows come in with
    // their own window.
    if (press->event != m_x.root())
        return false;
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->outcome == Outcome::Grabbed && it->keycodes.contains(press->detail)
            && chordModifiers(press->state) == it->mask) {
            m_pressed.insert(press->detail, it.key());
            break;
        }
    }
    // Qt takes the server time and the keyboard state from every key event, on the root window too,
    // and the window a hotkey opens is activated with that time.
    return false;
}

bool X11HotkeyGrabbing::onKeyRelease(const xcb_generic_event_t* event)
{
    const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event);
    if (release->event != m_x.root())
        return false;
    const auto pressed = m_pressed.constFind(release->detail);
    if (pressed == m_pressed.constEnd())
        return false;
    // A held key repeats as releases and presses while it is still down; only the last one counts.
    if (isDown(release->detail))
        return false;
    const QString name = *pressed;
    m_pressed.erase(pressed);
    emit keyReleased(name);
    return false;
}

bool X11HotkeyGrabbing::isDown(xcb_keycode_t keycode) const
{
    xcb_connection_t* c = m_x.connection();
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!keymap)
        return false;
    // The keymap reply is a bitmap of 256 keys, 8 to a byte: keycode 38 is bit 38 % 8 = 6 of byte
    // 38 / 8 = 4.
    const bool down = keymap->keys[keycode / 8] & (1u << (keycode % 8));
    std::free(keymap);
    return down;
}
