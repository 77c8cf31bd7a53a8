// The gradiometers of the CTF test recording as the fit takes them (coils in metres), from the
// coil table of the forward goldens; for the fit tests and the fit bench.
#pragma once

#include "outside/meg_dipole_fit/MegDipoleFit.h"

#include <cmath>
#include <vector>

namespace fwd {
#include "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc"
}

inline std::vector<std::vector<MegFitCoil>> ctfGoldenChannels() {
  std::vector<std::vector<MegFitCoil>> channels;
  for (int s = 0; s < fwd::kSensors; ++s) {
    std::vector<MegFitCoil> coils;
    for (int c = 0; c < fwd::kCoilsPerSensor; ++c) {
      const double* v = fwd::kCoilData + 16 * s + 8 * c;
      MegFitCoil coil;
      for (int k = 0; k < 3; ++k) coil.pos[k] = v[k] * 1e-3, coil.normal[k] = v[3 + k];
      coil.weight = v[6] / std::abs(fwd::kCoilData[16 * s + 6]);
      coil.radius = v[7] * 1e-3;
      coils.push_back(coil);
    }
    channels.push_back(coils);
  }
  return channels;
}
