/*
 * Applies one connect, or with follow false the matching disconnect, to each listed signal of the
 * remote object; a disconnect only undoes a connect made with the same arguments.
 */
#include "ObjectSignals.h"

void followObjectSignals(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
    std::initializer_list<const char*> names, QObject* receiver, const char* slot, bool follow)
{
    for (const char* name : names) {
        if (follow)
            bus.connect(service, path, interface, QLatin1String(name), receiver, slot);
        else
            bus.disconnect(service, path, interface, QLatin1String(name), receiver, slot);
    }
}
