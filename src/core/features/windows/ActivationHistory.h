#pragma once

#include "core/models/WindowId.h"

#include <QHash>
#include <QList>
#include <map>

#include <functional>

// The order in which windows were last active: a stand-in for their stacking, which the window
// system does not report.
class ActivationHistory {
public:
    void noteActive(WindowId id);
    void forget(WindowId id);
    // Least recently active first, so activating them in turn leaves the last one used on top.
    // Windows never seen active come first, in their given order.
    QList<WindowId> byRecency(const QList<WindowId>& windows) const;
    // The last of `byRecency`, without sorting; none for an empty list.
    WindowId mostRecent(const QList<WindowId>& windows) const;
    // Shows `visit` every window seen active, the most recent first, until it answers false.
    void visitMostRecentFirst(const std::function<bool(WindowId)>& visit) const;

private:
    QHash<WindowId, quint64> m_lastActive;
    std::map<quint64, WindowId> m_byActivation;
    quint64 m_activations = 0;
};
