#pragma once

#include <QString>

// The speaker symbol for a level and mute state.
namespace VolumeIcon {

QString symbol(double volume, bool isMuted);
// While no sound server answers: a speaker without waves, claiming no level.
QString unavailableSymbol();

} // namespace VolumeIcon
