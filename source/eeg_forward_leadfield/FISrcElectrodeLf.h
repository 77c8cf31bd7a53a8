// The EEG lead-field holders: the source dipole (ELECT_POTENT), the lead field of one
// electrode (CFiElectrodeLf) and the holder of one source with one record per measuring
// electrode (CFISrcElectrodeLf).
#pragma once

#include "source/common_forward_leadfield/Leadfield.h"

// A current dipole: position, moment, and two words the forward model writes.
struct ELECT_POTENT {
  double pos[3];
  double mom[3];
  int kind;
  int spare;
};

class CFiElectrodeLf : public CFILfRecord {};

extern template class CFISrcLfT<ELECT_POTENT, CFiElectrodeLf>;

class CFISrcElectrodeLf : public CFISrcLfT<ELECT_POTENT, CFiElectrodeLf> {};
