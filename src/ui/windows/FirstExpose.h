#pragma once

#include <QList>

#include <functional>

class QObject;
class QWindow;

// Runs `then` once: just after the first of `windows` has been put on screen and painted, or
// `latestMs` from now if none has been by then (a full-screen window may keep them hidden), unless
// `context` has gone.
void afterFirstExposed(const QList<QWindow*>& windows, int latestMs, QObject* context, std::function<void()> then);
