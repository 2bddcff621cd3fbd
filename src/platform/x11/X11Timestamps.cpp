/*
 * Supplies the timestamps that requests carry. It uses the time of the last button, key or touch
 * input if that came under a second ago; otherwise it uses the server's time, read from the
 * PropertyNotify that an empty append to a hidden window produces. Requests made while the
 * server's time is being fetched queue in m_waiting and all run, in order, with the one answer.
 * m_asked keeps at most one fetch outstanding.
 */
#include "X11Timestamps.h"

#include "X11EventHub.h"

#include <xcb/xinput.h>

namespace {

// A request this soon after a press or key is taken as caused by it.
constexpr qint64 inputFreshMs = 1'000;

template <typename Event> quint32 timeOf(const xcb_generic_event_t* event)
{
    return reinterpret_cast<const Event*>(event)->time;
}

} // namespace

X11Timestamps::X11Timestamps(XcbConnection connection, X11EventHub& events, QObject* parent)
    : QObject(parent)
    , m_x(connection)
{
    xcb_connection_t* c = m_x.connection();
    m_window = xcb_generate_id(c);
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1x1 input-only window at -1,-1, not mapped here, exists only to receive PropertyNotify for
    // the timestamp property.
    xcb_create_window(c, 0, m_window, m_x.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
        XCB_CW_EVENT_MASK, &mask);
    m_property = m_x.atom("_PELLUX_TIMESTAMP");

    events.onEvent(XCB_PROPERTY_NOTIFY, this, [this](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != m_window)
            return false;
        answer(notify->time);
        // The event concerns only this window, so it is claimed.
        return true;
    });
    // Qt reads the pointer through XInput2, so its presses never arrive as core events.
    for (quint16 type :
        { XCB_INPUT_BUTTON_PRESS, XCB_INPUT_BUTTON_RELEASE, XCB_INPUT_KEY_PRESS, XCB_INPUT_TOUCH_BEGIN })
        events.onGenericEvent(&xcb_input_id, type, this, [this](const xcb_generic_event_t* event) {
            noteInput(timeOf<xcb_input_button_press_event_t>(event));
            return false;
        });
    for (quint8 type : { XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE })
        events.onEvent(type, this, [this](const xcb_generic_event_t* event) {
            noteInput(timeOf<xcb_button_press_event_t>(event));
            return false;
        });
    for (quint8 type : { XCB_KEY_PRESS, XCB_KEY_RELEASE })
        events.onEvent(type, this, [this](const xcb_generic_event_t* event) {
            noteInput(timeOf<xcb_key_press_event_t>(event));
            return false;
        });
}

X11Timestamps::~X11Timestamps()
{
    xcb_destroy_window(m_x.connection(), m_window);
    m_x.flush();
}

void X11Timestamps::send(Request request)
{
    // If input came 400 ms ago and nothing is queued, the request runs at once with that input's
    // time. Otherwise it queues, so it never runs ahead of earlier requests.
    const bool fresh = m_sinceInput.isValid() && m_sinceInput.elapsed() < inputFreshMs;
    if (m_waiting.isEmpty() && fresh) {
        request(m_inputTime);
        return;
    }
    m_waiting.append(std::move(request));
    askServerTime();
}

void X11Timestamps::sendInOrder(const std::function<void()>& request)
{
    if (m_waiting.isEmpty())
        request();
    else
        m_waiting.append([request](quint32) { request(); });
}

void X11Timestamps::noteInput(quint32 time)
{
    m_inputTime = time;
    m_sinceInput.start();
}

void X11Timestamps::askServerTime()
{
    if (m_asked)
        return;
    m_asked = true;
    // Appending zero bytes changes nothing, but it still produces a PropertyNotify stamped with
    // the server's time.
    xcb_change_property(m_x.connection(), XCB_PROP_MODE_APPEND, m_window, m_property, XCB_ATOM_STRING, 8, 0, nullptr);
    m_x.flush();
}

void X11Timestamps::answer(quint32 serverTime)
{
    m_asked = false;
    // The queue is taken out before the requests run, so a request that calls send again lands in
    // a fresh queue.
    const QList<Request> waiting = std::exchange(m_waiting, {});
    for (const Request& request : waiting)
        request(serverTime);
}
