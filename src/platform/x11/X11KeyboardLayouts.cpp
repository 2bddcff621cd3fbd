/*
 * Shows the keyboard's XKB groups as layouts and follows which one is locked. Starting selects XKB
 * state, new-keyboard and name events and watches the root's _XKB_RULES_NAMES property. reload
 * then reads the layout ids from that property, the group names and the locked group from XKB, and
 * asks a worker for the language catalog when the rules change. Group lock changes update at once,
 * and other changes restart a short timer that leads to one reload. publishIfChanged emits changed
 * only when the layout list or the current layout differs from what was last published.
 */
#include "X11KeyboardLayouts.h"

#include "X11EventHub.h"
#include "XkbRulesNames.h"
#include "core/services/Background.h"

#include <QLoggingCategory>

// xkb.h names a field "explicit", which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <memory>

Q_LOGGING_CATEGORY(lcKeyboardLayouts, "app.pellux.Pellux.x11", QtInfoMsg)

namespace {

constexpr int reloadDelayMs = 50;
constexpr quint16 followedEvents
    = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY | XCB_XKB_EVENT_TYPE_NAMES_NOTIFY;

// Owns a reply that xcb allocated, so every return path frees it.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

} // namespace

X11KeyboardLayouts::X11KeyboardLayouts(XcbConnection connection, std::shared_ptr<X11EventHub> events,
    WorkerPool& workers, QString rulesFolder, QObject* parent)
    : KeyboardLayouts(parent)
    , m_x(connection)
    , m_events(std::move(events))
    , m_workers(workers)
    , m_rulesFolder(std::move(rulesFolder))
{
    m_reloadSoon.setSingleShot(true);
    m_reloadSoon.setInterval(reloadDelayMs);
    connect(&m_reloadSoon, &QTimer::timeout, this, &X11KeyboardLayouts::reload);
}

X11KeyboardLayouts::~X11KeyboardLayouts() = default;

void X11KeyboardLayouts::start()
{
    if (m_running)
        return;
    m_running = true;
    // subscribe fails without XKB and leaves m_subscribed false, so each later start tries again.
    if (!m_subscribed)
        m_subscribed = subscribe();
    reload();
}

void X11KeyboardLayouts::stop()
{
    m_running = false;
    // Handlers stay registered after stop; they check m_running instead.
    m_reloadSoon.stop();
}

// Qt keeps its own XKB selection on this connection; asking for the same events again, and for
// name changes, leaves it as it was.
bool X11KeyboardLayouts::subscribe()
{
    xcb_connection_t* c = m_x.connection();
    const auto version = reply(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!version || !version->supported) {
        qCWarning(lcKeyboardLayouts, "The X server has no XKB extension: keyboard layouts are not shown");
        return false;
    }
    m_hasXkb = true;
    xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, followedEvents, 0, followedEvents, 0, 0, nullptr);
    m_events->onExtensionEvent(
        &xcb_xkb_id, 0, this, [this](const xcb_generic_event_t* event) { return onXkbEvent(event); });
    const xcb_atom_t rulesAtom = m_x.atom("_XKB_RULES_NAMES");
    m_events->onEvent(XCB_PROPERTY_NOTIFY, this, [this, rulesAtom](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (m_running && notify->window == m_x.root() && notify->atom == rulesAtom)
            m_reloadSoon.start();
        return false;
    });
    m_x.flush();
    return true;
}

void X11KeyboardLayouts::reload()
{
    if (!m_running || !m_hasXkb)
        return;
    // A missing property parses from an empty array, leaving the ids empty until readGroupNames
    // fills them in.
    const XkbRulesNames rules = XkbRulesNames::parse(
        m_x.bytes(m_x.root(), m_x.atom("_XKB_RULES_NAMES"), XCB_ATOM_STRING).value_or(QByteArray()));
    m_ids = rules.layoutIds();
    readGroupNames();
    readGroup();
    // The catalog depends only on the rules, so it is read again only when they change or when no
    // read has finished yet.
    if (rules.rules != m_rules || !m_catalogReady)
        loadCatalog(rules.rules);
    publishIfChanged();
}

void X11KeyboardLayouts::readGroupNames()
{
    xcb_connection_t* c = m_x.connection();
    m_names.clear();
    const auto names = reply(xcb_xkb_get_names_reply(
        c, xcb_xkb_get_names(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_NAME_DETAIL_GROUP_NAMES), nullptr));
    if (!names)
        return;
    xcb_xkb_get_names_value_list_t list {};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(names.get()), names->nTypes, names->indicators,
        names->virtualMods, names->groupNames, names->nKeys, names->nKeyAliases, names->nRadioGroups, names->which,
        &list);
    QList<xcb_get_atom_name_cookie_t> cookies;
    // list.groups holds names only for the set bits of groupNames, packed: with 0b0101, group 0
    // takes list.groups[0] and group 2 takes list.groups[1].
    for (int group = 0, named = 0; group < 4; ++group)
        if (names->groupNames & (1u << group))
            cookies.append(xcb_get_atom_name(c, list.groups[named++]));
    for (const xcb_get_atom_name_cookie_t& cookie : std::as_const(cookies)) {
        const auto name = reply(xcb_get_atom_name_reply(c, cookie, nullptr));
        // A failed atom lookup adds an empty name, so the names keep the positions of their
        // groups.
        m_names.append(name
                ? QString::fromUtf8(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()))
                : QString());
    }
    // A keymap configured without the rules property still names its groups.
    if (m_ids.isEmpty())
        m_ids = m_names;
}

void X11KeyboardLayouts::readGroup()
{
    xcb_connection_t* c = m_x.connection();
    const auto state = reply(xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    // -1 makes current() return nothing until a state reply arrives.
    m_group = state ? state->lockedGroup : -1;
    // The device id is kept so that onXkbEvent can drop events of other keyboards.
    if (state)
        m_deviceId = state->deviceID;
}

void X11KeyboardLayouts::loadCatalog(const QString& rules)
{
    m_rules = rules;
    // Only the latest load is applied: if the rules change twice and the first load finishes last,
    // its request 1 no longer equals m_catalogRequest 2 and it is dropped.
    const quint64 request = ++m_catalogRequest;
    runInBackground<XkbLayoutCatalog>(
        m_workers, this, [folder = m_rulesFolder, rules] { return XkbLayoutCatalog::load(folder, rules); },
        [this, request](XkbLayoutCatalog catalog) {
            if (request != m_catalogRequest)
                return;
            m_catalog = std::move(catalog);
            m_catalogReady = true;
            publishIfChanged();
        });
}

bool X11KeyboardLayouts::onXkbEvent(const xcb_generic_event_t* event)
{
    if (!m_running)
        return false;
    // All XKB events begin with xkbType and deviceID at the same place, so they are read through
    // the StateNotify layout before the kind is known.
    const auto* any = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
    if (any->deviceID != m_deviceId)
        return false;
    switch (any->xkbType) {
    case XCB_XKB_STATE_NOTIFY:
        if (any->changed & XCB_XKB_STATE_PART_GROUP_LOCK) {
            // The group comes from the event itself, with no round trip and no reload.
            m_group = any->lockedGroup;
            publishIfChanged();
        }
        break;
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_NAMES_NOTIFY:
        m_reloadSoon.start();
        break;
    default:
        break;
    }
    // Qt reads the same events for its own keymap.
    return false;
}

KeyboardLayout X11KeyboardLayouts::layout(int group) const
{
    const QString id = m_ids.value(group);
    QString language = m_catalog.indicator(id);
    if (language.isEmpty())
        language = id.section(u'(', 0, 0);
    return { id, m_names.value(group), { language } };
}

QList<KeyboardLayout> X11KeyboardLayouts::layouts() const
{
    QList<KeyboardLayout> all;
    if (!m_catalogReady)
        return all;
    for (int group = 0; group < m_ids.size(); ++group)
        all.append(layout(group));
    return all;
}

std::optional<KeyboardLayout> X11KeyboardLayouts::current() const
{
    if (!m_catalogReady || m_group < 0 || m_group >= m_ids.size())
        return std::nullopt;
    return layout(m_group);
}

void X11KeyboardLayouts::requestSelect(const QString& id)
{
    // Example: with ids ["us", "de"], selecting "de" locks group 1. The new current layout is
    // published when the server's StateNotify comes back, not here.
    const qsizetype group = m_ids.lastIndexOf(id);
    if (!m_hasXkb || group < 0)
        return;
    xcb_xkb_latch_lock_state(m_x.connection(), XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, quint8(group), 0, 0, 0);
    m_x.flush();
}

void X11KeyboardLayouts::publishIfChanged()
{
    QList<KeyboardLayout> all = layouts();
    std::optional<KeyboardLayout> now = current();
    // Both the list and the current layout are compared, so a reload that changes nothing emits
    // nothing.
    if (all == m_published && now == m_publishedCurrent)
        return;
    m_published = std::move(all);
    m_publishedCurrent = std::move(now);
    emit changed();
}
