#pragma once

#include <QObject>

#include <utility>

// Hands `reaction` the current value now and every assigned value after, for as long as
// `context` lives.
template <typename Owner, typename Getter, typename Signal, typename Reaction>
QMetaObject::Connection observe(Owner* owner, Getter getter, Signal changed, const QObject* context, Reaction reaction)
{
    reaction((owner->*getter)());
    return QObject::connect(owner, changed, context, std::move(reaction));
}

// Runs `reaction` after the store has taken each assigned value, for as long as `context` lives: the
// store notifies before it stores, so a reaction that reads the settings back waits for the next turn.
template <typename Owner, typename Signal, typename Reaction>
QMetaObject::Connection afterStored(Owner* owner, Signal changed, QObject* context, Reaction reaction)
{
    return QObject::connect(owner, changed, context, [context, reaction = std::move(reaction)] {
        QMetaObject::invokeMethod(context, reaction, Qt::QueuedConnection);
    });
}
