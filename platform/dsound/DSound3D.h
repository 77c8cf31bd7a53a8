// The 3D model of the mixer: what a mono 3D buffer sounds like to the listener (gains of the
// two output channels and the Doppler frequency ratio), from the DS3D parameters.
#pragma once

#include "dsound/DSound.h"

namespace dsound {

struct Gains3D {
  float left = 1.0f;
  float right = 1.0f;
  // Played frequency / buffer frequency.
  float frequencyRatio = 1.0f;
};

// Coordinates are left-handed as in DS3D (x right, y up, z front). The model:
// - the source is taken relative to the listener (as given in head-relative mode, else
//   position minus listener position) and expressed in the listener's frame (front, top and
//   right = top x front);
// - distance gain (min / clamp(d, min, max)) ^ rolloff; beyond the maximum distance the gain
//   stays at its value there, or is 0 with muteAtMaxDistance;
// - cone: 0 dB within half the inside angle of the cone orientation, the outside volume
//   (1/100 dB) beyond half the outside angle, linear in dB between (angles in degrees);
// - pan: equal power from the lateral part of the direction, left sqrt((1 - x) / 2) and right
//   sqrt((1 + x) / 2), centred (both sqrt(1/2)) at zero distance;
// - Doppler: (c + vl.u) / (c + vs.u), u the unit vector from listener to source, velocities in
//   metres per second (units x distance factor) scaled by the Doppler factor, c 343.3 m/s
//   (the listener's velocity does not count in head-relative mode);
// - mode DISABLE: no 3D processing, both gains 1 and no Doppler.
Gains3D compute3DGains(const DS3DBUFFER& buffer, const DS3DLISTENER& listener, bool muteAtMaxDistance);

// The parameters a new 3D buffer or listener starts with.
DS3DBUFFER default3DBuffer();
DS3DLISTENER defaultListener();

// A volume in 1/100 dB as a linear gain (0 at or below -10000).
float gainFromMillibels(LONG mb);

}  // namespace dsound
