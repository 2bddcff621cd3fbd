#pragma once

#include <QDBusConnection>

#include <initializer_list>

// Connects (or disconnects) one slot of `receiver` to each named signal of a remote object.
void followObjectSignals(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
    std::initializer_list<const char*> names, QObject* receiver, const char* slot, bool follow);
