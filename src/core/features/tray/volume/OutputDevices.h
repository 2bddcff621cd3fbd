#pragma once

#include "AudioDevice.h"
#include "AudioSink.h"

#include <QList>

// Which sinks the output menu offers.
namespace OutputDevices {

// Null, filter and monitor sinks, and sinks that are neither hardware, network nor a sound card,
// exist for plumbing, not for listening.
bool isVirtual(const AudioSink& sink);
// The sinks in the server's order, virtual ones only when current.
QList<AudioDevice> listed(const QList<AudioSink>& sinks, quint32 current);

} // namespace OutputDevices
