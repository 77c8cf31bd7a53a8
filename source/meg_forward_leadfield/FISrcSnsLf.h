// The MEG lead-field holders: the source dipole (MAGFIELD), the lead field of one sensor
// (CFISnsLf) and the holder of one source with one record per measuring sensor (CFISrcSnsLf).
#pragma once

#include "source/common_forward_leadfield/Leadfield.h"

// A current (or magnetic) dipole: position, moment, and two words the forward model writes.
struct MAGFIELD {
  double pos[3];
  double mom[3];
  int kind;
  int spare;
};

class CFISnsLf : public CFILfRecord {};

extern template class CFISrcLfT<MAGFIELD, CFISnsLf>;

class CFISrcSnsLf : public CFISrcLfT<MAGFIELD, CFISnsLf> {};
