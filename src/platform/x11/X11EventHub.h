#pragma once

#include "XcbConnection.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

struct xcb_extension_t;

// The one native event filter of the X11 backends: each event Qt reads is decoded once and handed
// to the backends that asked for its kind. Core events are asked for by type, an extension's events
// by the extension and their number within it (DAMAGE, XKB), and XInput2's generic events by
// their event type. A handler returns true to keep the event from Qt (only for events Pellux
// alone asked for). Handlers run on the main thread and end with their context object.
class X11EventHub final : public QAbstractNativeEventFilter {
public:
    using Handler = std::function<bool(const xcb_generic_event_t*)>;

    // Installs itself on the running application, when there is one.
    explicit X11EventHub(XcbConnection connection);
    ~X11EventHub() override;
    X11EventHub(const X11EventHub&) = delete;
    X11EventHub& operator=(const X11EventHub&) = delete;

    void onEvent(quint8 responseType, QObject* context, Handler handler);
    // False when the server lacks the extension.
    bool onExtensionEvent(xcb_extension_t* extension, quint8 eventNumber, QObject* context, Handler handler);
    bool onGenericEvent(xcb_extension_t* extension, quint16 eventType, QObject* context, Handler handler);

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

    XcbConnection m_x;
    QHash<quint32, QList<Subscriber>> m_subscribers;
    bool m_installed = false;
};
