#pragma once

#include <pulse/volume.h>

// Levels as the tray speaks of them (a fraction of the server's 100 %) and as the server keeps
// them (one integer volume per channel).
namespace PulseVolume {

// The channels averaged.
double level(const pa_cvolume& volume);
// The channels moved together so that their average is `level`: the balance between them stays.
// All channels at nothing have no balance left, and all get the new level.
pa_cvolume scaledTo(const pa_cvolume& volume, double level);

} // namespace PulseVolume
