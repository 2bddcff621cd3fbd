/*
 * Sets up this program's bar and flyout windows for the window manager through EWMH properties:
 * window type, desktop, state, struts, blur and input shape. It also collects the struts that
 * other docks reserve. Each setter writes to the connection and flushes at once. The constructor
 * watches root PropertyNotify for _NET_WORKAREA and restarts a 50 ms single-shot timer each time,
 * so a burst of changes emits reservedSpaceChanged once. otherDockStruts skips windows this
 * connection created and reads both strut forms of all the other windows in one batch.
 */
#include "X11PanelWindowing.h"

#include "XcbPropertyBatch.h"

#include "X11EventHub.h"

#include <QSet>

#include <xcb/shape.h>

#include <algorithm>
#include <memory>
#include <vector>

X11PanelWindowing::X11PanelWindowing(XcbConnection connection, X11EventHub& events, QObject* parent)
    : PanelWindowing(parent)
    , m_x(connection)
{
    // One signal for a burst of panel changes (a panel maps, sets struts, the workarea follows).
    m_reservedSpaceSettle.setSingleShot(true);
    // Each restart pushes the deadline back: workarea changes at 0, 20 and 40 ms give one signal,
    // at 90 ms.
    m_reservedSpaceSettle.setInterval(50);
    connect(&m_reservedSpaceSettle, &QTimer::timeout, this, &PanelWindowing::reservedSpaceChanged);
    events.onEvent(XCB_PROPERTY_NOTIFY, this, [this](const xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // The window manager recomputes the work area whenever a panel comes, goes or changes its
        // struts; every other window change leaves the reserved space alone, so it costs no scan.
        if (notify->window == m_x.root() && notify->atom == m_x.atom("_NET_WORKAREA"))
            m_reservedSpaceSettle.start();
        return false;
    });
}

void X11PanelWindowing::makeDock(WId window)
{
    markAsPanel(static_cast<xcb_window_t>(window), "_NET_WM_WINDOW_TYPE_DOCK");
}

void X11PanelWindowing::makePopup(WId window)
{
    markAsPanel(static_cast<xcb_window_t>(window), "_NET_WM_WINDOW_TYPE_POPUP_MENU");
}

void X11PanelWindowing::makeOwnWindow(WId window)
{
    const auto w = static_cast<xcb_window_t>(window);
    // The type is NORMAL, so the window manager still manages it, while the state keeps it out of
    // taskbars and pagers.
    m_x.setCardinals(w, m_x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, { m_x.atom("_NET_WM_WINDOW_TYPE_NORMAL") });
    m_x.setCardinals(w, m_x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
        { m_x.atom("_NET_WM_STATE_SKIP_TASKBAR"), m_x.atom("_NET_WM_STATE_SKIP_PAGER") });
    m_x.flush();
}

void X11PanelWindowing::markAsPanel(xcb_window_t w, const char* windowType)
{
    m_x.setCardinals(w, m_x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, { m_x.atom(windowType) });
    // In EWMH, 0xFFFFFFFF means every desktop, so the panel stays visible across desktop switches.
    m_x.setCardinals(w, m_x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, { 0xFFFFFFFFu });
    m_x.setCardinals(w, m_x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
        { m_x.atom("_NET_WM_STATE_ABOVE"), m_x.atom("_NET_WM_STATE_SKIP_TASKBAR"),
            m_x.atom("_NET_WM_STATE_SKIP_PAGER") });
    m_x.flush();
}

void X11PanelWindowing::setStrut(WId window, const std::optional<StrutPartial>& strut)
{
    const auto w = static_cast<xcb_window_t>(window);
    if (!strut) {
        // Both forms are deleted, so a window manager that reads only the older _NET_WM_STRUT
        // stops reserving the space too.
        m_x.deleteProperty(w, m_x.atom("_NET_WM_STRUT_PARTIAL"));
        m_x.deleteProperty(w, m_x.atom("_NET_WM_STRUT"));
    } else {
        const auto values = strut->toCardinals();
        const QList<quint32> partial(values.begin(), values.end());
        m_x.setCardinals(w, m_x.atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, partial);
        // The older property holds only the left, right, top and bottom widths, which are the
        // first four of the twelve partial values.
        m_x.setCardinals(w, m_x.atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, partial.first(4));
    }
    m_x.flush();
}

void X11PanelWindowing::setBlur(WId window, int radius)
{
    const auto w = static_cast<xcb_window_t>(window);
    // Only whether radius is at least 1 matters here: radius 1 and radius 20 write the same empty
    // property.
    const xcb_atom_t blur = m_x.atom("_KDE_NET_WM_BLUR_BEHIND_REGION");
    // An empty region asks for blur behind the whole window.
    if (radius >= 1)
        m_x.setCardinals(w, blur, XCB_ATOM_CARDINAL, {});
    else
        m_x.deleteProperty(w, blur);
    m_x.flush();
}

void X11PanelWindowing::setInputRegion(WId window, const QRect& region)
{
    xcb_connection_t* c = m_x.connection();
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    // Without the SHAPE extension, the input region is left as it is.
    if (!shape || !shape->present)
        return;
    // Negative sizes are clamped to zero. A zero-sized rectangle as the whole input shape lets
    // pointer input pass through the window.
    const xcb_rectangle_t rectangle { qint16(region.x()), qint16(region.y()), quint16(std::max(0, region.width())),
        quint16(std::max(0, region.height())) };
    // SO_SET replaces the window's input shape with this one rectangle, placed at offset 0,0.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
        static_cast<xcb_window_t>(window), 0, 0, 1, &rectangle);
    m_x.flush();
}

QList<StrutPartial> X11PanelWindowing::otherDockStruts() const
{
    // A set, so a window that is both a root child and in _NET_CLIENT_LIST is asked about and
    // counted only once.
    QSet<xcb_window_t> candidates;
    for (xcb_window_t w : m_x.rootChildren())
        candidates.insert(w);
    if (const auto clients = m_x.cardinals(m_x.root(), m_x.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))
        for (quint32 w : *clients)
            candidates.insert(w);

    // Every window is asked at once: one round trip, however many windows there are.
    const xcb_atom_t partialAtom = m_x.atom("_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strutAtom = m_x.atom("_NET_WM_STRUT");
    struct Asked {
        std::unique_ptr<XcbPropertyBatch> batch;
        int partial;
        int strut;
    };
    std::vector<Asked> asked;
    for (xcb_window_t w : std::as_const(candidates)) {
        // The space this program's own bars reserve is not reported back as other docks' space.
        if (isOwnWindow(w))
            continue;
        auto batch = std::make_unique<XcbPropertyBatch>(m_x, w);
        // Twelve words for the partial form and four for the legacy one, as EWMH lays them out.
        const int partial = batch->ask(partialAtom, XCB_ATOM_CARDINAL, 12);
        const int strut = batch->ask(strutAtom, XCB_ATOM_CARDINAL, 4);
        asked.push_back({ std::move(batch), partial, strut });
    }
    const QSize root = screenSize();
    QList<StrutPartial> struts;
    for (Asked& window : asked) {
        auto values = window.batch->cardinals(window.partial, XCB_ATOM_CARDINAL);
        const auto legacy = window.batch->cardinals(window.strut, XCB_ATOM_CARDINAL);
        // A partial strut shorter than twelve words counts as absent, and the four-word one is
        // used instead. A window with neither is skipped, and fromCardinals may still reject the
        // values.
        if (!values || values->size() < 12)
            values = legacy;
        if (!values)
            continue;
        if (const auto strut = StrutPartial::fromCardinals(*values, root))
            struts.append(*strut);
    }
    return struts;
}

QSize X11PanelWindowing::screenSize() const
{
    return { m_x.screen()->width_in_pixels, m_x.screen()->height_in_pixels };
}

bool X11PanelWindowing::isCompositing() const
{
    // Compositing means that some client owns the manager selection of screen 0, _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(0);
    const auto cookie = xcb_get_selection_owner(m_x.connection(), m_x.atom(name.constData()));
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(m_x.connection(), cookie, nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    // free on a null reply does nothing, so a failed request needs no separate branch.
    free(reply);
    return owned;
}

bool X11PanelWindowing::isOwnWindow(xcb_window_t window) const
{
    return m_x.createdHere(window);
}
