#pragma once

#include "X11ClientReader.h"
#include "X11Timestamps.h"
#include "XcbConnection.h"
#include "core/models/FloodMeter.h"
#include "core/ports/WindowSystem.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class X11EventHub;

// Other clients' windows through EWMH/ICCCM. Properties are cached per window and read again only
// when an event says they changed; the events of one frame are answered by one batch, whose cost
// grows with what changed, not with the number of windows.
class X11WindowSystem final : public WindowSystem {
    Q_OBJECT
public:
    // Requests go over `connection`; windows are watched and read over the hub's watched one.
    X11WindowSystem(XcbConnection connection, std::shared_ptr<X11EventHub> events, QObject* parent = nullptr);

    QList<WindowId> clientWindows() const override { return m_order; }
    std::optional<ClientWindow> window(WindowId id) const override;
    WindowId activeWindow() const override { return m_active; }
    QImage icon(WindowId id, int pixelSize) const override;

    void requestActivate(WindowId id) override;
    void requestMinimize(WindowId id) override;
    void requestClose(WindowId id) override;
    void requestToggleMaximize(WindowId id) override;
    void requestMoveResize(WindowId id, const QRect& frame) override;
    void requestShowingDesktop(bool showing) override;
    void requestSwitchDesktop(int desktop) override;

private:
    // A read under way: what the root said, and the windows asked for.
    struct Step {
        X11ClientReader::Batch batch;
        QList<WindowId> newcomers;
        QList<WindowId> changed;
        QList<WindowId> removed;
        QSet<WindowId> updated;
        QSet<WindowId> iconsChanged;
        std::optional<xcb_window_t> activeWindow;
    };

    void subscribe();
    void flush();
    void finishStep();
    void scheduleFlush();
    bool hasChanges() const;
    bool isKnown(WindowId id) const;
    struct RootProperties {
        std::optional<quint32> currentDesktop;
        std::optional<QList<quint32>> clientList;
        std::optional<xcb_window_t> activeWindow;
    };
    RootProperties readRootProperties();
    void applyCurrentDesktop(quint32 current, QSet<WindowId>& updated);
    void applyClientList(const QList<quint32>& list, QList<WindowId>& newcomers, QList<WindowId>& removed);
    void askWindows(Step& step);
    void storeWindows(
        const Step& step, const X11ClientReader::Records& records, QList<WindowId>& added, QSet<WindowId>& updated);
    void store(WindowId id, const X11ClientReader::Record& record);
    bool onCurrentDesktop(quint32 desktop) const;
    void sendRootMessage(xcb_window_t window, const char* type, const std::array<quint32, 5>& data);
    void switchDesktop(quint32 desktop, quint32 timestamp);
    bool handlePropertyNotify(const xcb_generic_event_t* event);
    void markDirty(xcb_window_t window);
    void forgetDestroyed();
    void markIconChanged(xcb_window_t window);

    XcbConnection m_x;
    std::shared_ptr<X11EventHub> m_events;
    // Where windows are watched and read: Pellux's own connection when there is one, else Qt's.
    XcbConnection m_readX;
    xcb_atom_t m_clientListAtom;
    xcb_atom_t m_activeWindowAtom;
    xcb_atom_t m_currentDesktopAtom;
    X11ClientReader m_reader;
    X11Timestamps m_timestamps;
    QList<WindowId> m_order;
    QHash<WindowId, ClientWindow> m_windows;
    QHash<WindowId, quint32> m_desktopOf;
    QSet<WindowId> m_dirty;
    QSet<WindowId> m_iconsChanged;
    QSet<WindowId> m_destroyed;
    WindowId m_active;
    quint32 m_currentDesktop = 0;
    bool m_clientListDirty = true;
    bool m_activeDirty = true;
    bool m_desktopDirty = true;
    std::optional<Step> m_step;
    QTimer m_flushTimer;
    QTimer m_collectTimer;
    QElapsedTimer m_sinceFlush;
    QElapsedTimer m_clock;
    // Windows coming and going, to tell a flood of them.
    FloodMeter m_comings;
};
