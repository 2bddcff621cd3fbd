#include "PulseVolume.h"

#include <algorithm>
#include <cmath>

namespace PulseVolume {

double level(const pa_cvolume& volume)
{
    if (volume.channels == 0)
        return 0.0;
    return double(pa_cvolume_avg(&volume)) / PA_VOLUME_NORM;
}

pa_cvolume scaledTo(const pa_cvolume& volume, double level)
{
    const double target = std::clamp(level, 0.0, 1.0) * PA_VOLUME_NORM;
    pa_cvolume scaled = volume;
    const pa_volume_t average = pa_cvolume_avg(&volume);
    for (unsigned channel = 0; channel < volume.channels; ++channel) {
        const double value = average == 0 ? target : double(volume.values[channel]) * target / average;
        scaled.values[channel] = static_cast<pa_volume_t>(std::lround(value));
    }
    return scaled;
}

} // namespace PulseVolume
