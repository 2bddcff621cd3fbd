#pragma once

#include <QObject>

// Tells when the wall clock may have moved under a running timer: the machine woke from sleep, the
// clock was set, or the time zone changed.
class ClockEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void clockChanged();
};
