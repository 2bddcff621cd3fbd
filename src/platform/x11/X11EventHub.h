#pragma once

#include "XcbConnection.h"
#include "XcbPrivateConnection.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

struct xcb_extension_t;

// The one native event filter of the X11 backends: each event Qt reads is decoded once and handed
// to the backends that asked for its kind. Core events are asked for by type, an extension's events
// by the extension and their number within it (DAMAGE, XKB), and XInput2's generic events by
// their event type. A handler returns true to keep the event from Qt (only for events Pellux
// alone asked for). Handlers run on the main thread and end with their context object.
//
// Other clients' windows and the root's properties are watched over a connection of Pellux's own,
// when there is one: Qt's reader thread then does not wake, and hand over to the main thread, for
// each of the many changes a busy desktop makes. Qt stops following the root's properties itself,
// and the two it acts on are passed on to it.
class X11EventHub final : public QAbstractNativeEventFilter {
public:
    using Handler = std::function<bool(const xcb_generic_event_t*)>;

    // Installs itself on the running application, when there is one.
    explicit X11EventHub(XcbConnection connection, std::unique_ptr<XcbPrivateConnection> own = nullptr);
    ~X11EventHub() override;
    X11EventHub(const X11EventHub&) = delete;
    X11EventHub& operator=(const X11EventHub&) = delete;

    void onEvent(quint8 responseType, QObject* context, Handler handler);
    // False when the server lacks the extension.
    bool onExtensionEvent(xcb_extension_t* extension, quint8 eventNumber, QObject* context, Handler handler);
    bool onGenericEvent(xcb_extension_t* extension, quint16 eventType, QObject* context, Handler handler);

    // Where events of other clients' windows are selected, and what they announce read, so that
    // answers and events come in the order the server sent them. The root's property changes are
    // selected there from the start.
    XcbConnection watched() const { return m_watched; }
    // Hands over the events that came over Pellux's own connection, without the event loop.
    void takeWatchedEvents();
    // See XcbPrivateConnection::setPatience.
    void setWatchedPatience(std::chrono::milliseconds patience);

    // Hands one event to its handlers; true when one of them kept it.
    bool dispatch(const xcb_generic_event_t* event);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Subscriber {
        QPointer<QObject> context;
        Handler handler;
    };

    void subscribe(quint32 key, QObject* context, Handler handler);
    static quint32 genericKey(quint8 opcode, quint16 eventType);
    void watchRootForQt();
    bool isRootPropertyChange(const xcb_generic_event_t* event) const;
    void onWatchedEvent(const xcb_generic_event_t* event);

    XcbConnection m_x;
    std::unique_ptr<XcbPrivateConnection> m_own;
    XcbConnection m_watched;
    // A window of Qt's connection that the root's changes Qt follows are passed on through.
    xcb_window_t m_relay = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, 2> m_qtRootProperties {};
    QHash<quint32, QList<Subscriber>> m_subscribers;
    bool m_installed = false;
};
