#pragma once

#include "XcbConnection.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class X11EventHub;

// The timestamps Pellux's requests to the window manager carry, so that managers with strict
// focus-stealing prevention obey them: the time of the user's click or key when the request
// follows one at once, else the server's current time, learnt from the PropertyNotify of an empty
// append to a window of Pellux's own. Requests wait for that answer in order, so none overtakes
// another.
class X11Timestamps : public QObject {
    Q_OBJECT
public:
    using Request = std::function<void(quint32 timestamp)>;

    X11Timestamps(XcbConnection connection, X11EventHub& events, QObject* parent = nullptr);
    ~X11Timestamps() override;

    // Runs `request` with a timestamp, now or once the server has told its time.
    void send(Request request);
    // A request that carries no time still waits behind those that do.
    void sendInOrder(const std::function<void()>& request);

private:
    void noteInput(quint32 time);
    void askServerTime();
    void answer(quint32 serverTime);

    XcbConnection m_x;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    quint32 m_inputTime = XCB_CURRENT_TIME;
    QElapsedTimer m_sinceInput;
    QList<Request> m_waiting;
    bool m_asked = false;
};
