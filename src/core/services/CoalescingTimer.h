#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Gathers a burst of pokes into one timeout: it fires once `quiet` has passed without a poke, or
// `maxWait` after the first poke of the burst, whichever comes first, so that a burst that never
// pauses is still answered every `maxWait`.
class CoalescingTimer : public QObject {
    Q_OBJECT
public:
    CoalescingTimer(std::chrono::milliseconds quiet, std::chrono::milliseconds maxWait, QObject* parent = nullptr);

    void poke();
    void stop();
    bool isPending() const { return m_quiet.isActive(); }

signals:
    void timeout();

private:
    void fire();

    QTimer m_quiet;
    QTimer m_maxWait;
};
