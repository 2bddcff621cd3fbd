#pragma once

#include "XcbConnection.h"
#include "core/ports/GlobalClickWatch.h"

class X11EventHub;

// XInput2 raw button presses on the root window: every click of every master pointer, seen
// without grabbing or taking it from the window it goes to.
class X11GlobalClickWatch final : public GlobalClickWatch {
    Q_OBJECT
public:
    X11GlobalClickWatch(XcbConnection connection, X11EventHub& events, QObject* parent = nullptr);
    ~X11GlobalClickWatch() override;

    void start() override;
    void stop() override;

private:
    bool selectRawPresses(bool on);

    XcbConnection m_x;
    bool m_hasXInput = false;
    int m_users = 0;
};
