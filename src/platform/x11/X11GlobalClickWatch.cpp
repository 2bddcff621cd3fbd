#include "X11GlobalClickWatch.h"

#include "core/LogCategories.h"

#include "X11EventHub.h"

#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// The request's mask list: one header followed by its mask words.
struct RawPressMask {
    xcb_input_event_mask_t header;
    quint32 mask;
};

} // namespace

X11GlobalClickWatch::X11GlobalClickWatch(XcbConnection connection, X11EventHub& events, QObject* parent)
    : GlobalClickWatch(parent)
    , m_x(connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_x.connection(), &xcb_input_id);
    if (extension && extension->present)
        m_hasXInput = true;
    else
        qCWarning(lcX11, "The X server has no XInput extension: clicks in other applications are not seen");
    events.onGenericEvent(&xcb_input_id, XCB_INPUT_RAW_BUTTON_PRESS, this, [this](const xcb_generic_event_t*) {
        if (m_users > 0)
            emit pressed();
        // Qt may want the event too: it shares this connection.
        return false;
    });
}

X11GlobalClickWatch::~X11GlobalClickWatch()
{
    if (m_users > 0)
        selectRawPresses(false);
}

void X11GlobalClickWatch::start()
{
    if (++m_users == 1)
        selectRawPresses(true);
}

void X11GlobalClickWatch::stop()
{
    if (m_users == 0)
        return;
    if (--m_users == 0)
        selectRawPresses(false);
}

bool X11GlobalClickWatch::selectRawPresses(bool on)
{
    if (!m_hasXInput)
        return false;
    // Qt selects its own XInput events on the root for all devices; this selection is keyed to the
    // master devices, so it replaces nothing of Qt's.
    RawPressMask mask { { XCB_INPUT_DEVICE_ALL_MASTER, 1 },
        on ? quint32(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u };
    const xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(m_x.connection(), m_x.root(), 1, &mask.header);
    xcb_generic_error_t* error = xcb_request_check(m_x.connection(), cookie);
    if (!error)
        return true;
    qCWarning(lcX11, "Selecting raw button presses on the root window failed (X error %d)", int(error->error_code));
    std::free(error);
    return false;
}
