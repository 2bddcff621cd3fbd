#pragma once

#include "XcbConnection.h"
#include "core/ports/WindowCapture.h"

#include <QHash>
#include <QThread>

#include <xcb/damage.h>

#include <optional>

class X11CaptureWorker;
class X11EventHub;

// Window thumbnails through XComposite and XRender, captured on a thread of its own; answers come
// back on this object's thread. Without a compositing manager the windows are redirected while
// they are captured, or for as long as `setRedirected(true)` asks. Changes of contents are seen
// through XDamage, one report per watch.
class X11WindowCapture final : public WindowCapture {
    Q_OBJECT
public:
    // `display`: the display `connection` is to, which captures open a connection of their own to;
    // empty for $DISPLAY.
    X11WindowCapture(
        XcbConnection connection, X11EventHub& events, const QByteArray& display, QObject* parent = nullptr);
    ~X11WindowCapture() override;

    void requestCapture(WindowId id, QSize pixelSize) override;
    bool isCompositing() const override;
    void setRedirected(bool redirected) override;
    bool watchContents(WindowId id) override;
    void stopWatchingContents() override;

private:
    bool ensureDamage();
    bool onDamage(const xcb_generic_event_t* event);

    XcbConnection m_x;
    bool m_damageUsable = false;
    bool m_damageQueried = false;
    QHash<xcb_window_t, xcb_damage_damage_t> m_damages;
    xcb_atom_t m_compositorSelection = XCB_ATOM_NONE;
    QThread m_thread;
    X11CaptureWorker* m_worker = nullptr;
};
