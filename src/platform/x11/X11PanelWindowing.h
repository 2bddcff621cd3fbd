#pragma once

#include "XcbConnection.h"
#include "core/ports/PanelWindowing.h"

#include <QTimer>

class X11EventHub;

// Bar windows as EWMH docks and flyouts as pop-up menus: window type, all desktops, struts, KDE/picom blur, and a watch
// on the root window for other panels changing the space they reserve.
class X11PanelWindowing final : public PanelWindowing {
    Q_OBJECT
public:
    X11PanelWindowing(XcbConnection connection, X11EventHub& events, QObject* parent = nullptr);

    void makeDock(WId window) override;
    void makePopup(WId window) override;
    void makeOwnWindow(WId window) override;
    void setStrut(WId window, const std::optional<StrutPartial>& strut) override;
    void setBlur(WId window, int radius) override;
    void setInputRegion(WId window, const QRect& region) override;
    QList<StrutPartial> otherDockStruts() const override;
    QSize screenSize() const override;
    bool isCompositing() const override;

private:
    // Qt merges its own _NET_WM_STATE atoms into the ones written here when it maps the window.
    void markAsPanel(xcb_window_t window, const char* windowType);
    bool isOwnWindow(xcb_window_t window) const;

    XcbConnection m_x;
    QTimer m_reservedSpaceSettle;
};
