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

class CFISrcSnsLf : public CFISrcLfT<MAGFIELD, CFISnsLf> {
 public:
  // The source dipole's moment in the record's lead-field components: Cartesian for three, the
  // two tangential directions of its frame for two.
  void momentComponents(double c[3]) const;
  // The field of a source with components c at measuring sensor i.
  double sensorField(int64_t i, const double c[3]) const;
};
