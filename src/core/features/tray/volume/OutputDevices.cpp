/*
 * Decides which sinks the output menu lists. A sink is virtual by its device class, or by having
 * no hardware, network or sound-card mark, and listing skips virtual sinks except the current one.
 */
#include "OutputDevices.h"

namespace OutputDevices {

bool isVirtual(const AudioSink& sink)
{
    static const QStringList plumbing { QStringLiteral("abstract"), QStringLiteral("filter"),
        QStringLiteral("monitor") };
    if (plumbing.contains(sink.deviceClass))
        return true;
    return !sink.isHardware && !sink.isNetwork && sink.deviceClass != QLatin1String("sound");
}

QList<AudioDevice> listed(const QList<AudioSink>& sinks, quint32 current)
{
    QList<AudioDevice> devices;
    for (const AudioSink& sink : sinks) {
        if (sink.index != current && isVirtual(sink))
            continue;
        // A sink without a description is listed under its server name.
        devices.append({ sink.index, sink.description.isEmpty() ? sink.name : sink.description });
    }
    return devices;
}

} // namespace OutputDevices
