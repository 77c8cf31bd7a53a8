// The source dipole of a voxel record with a moment given in the record's lead-field components,
// and the unit moment, that the MEG and EEG computed-field operators share (sensors or
// electrodes alike).
//
// Holder: CFISrcLfT<...> (numLf, srcDipole, frame.q); Source: its dipole (mom[3], kind).
#pragma once

#include <cmath>
#include <cstdint>

namespace recordmoment {

// The record's source with moment m: one or three components taken as they are (the others
// 0), two as the combination of the record's two tangential directions; kind = the number of
// components. False (source untouched) for a record of no or more than three components.
template <class H, class Source>
bool sourceWithMoment(const H& record, const double* m, Source& source) {
  const int64_t nMnt = record.numLf;
  if (nMnt < 1 || nMnt > 3) return false;
  source = record.srcDipole;
  if (nMnt == 2) {
    for (int k = 0; k < 3; ++k) source.mom[k] = m[0] * record.frame.q[0][k] + m[1] * record.frame.q[1][k];
  } else {
    for (int k = 0; k < 3; ++k) source.mom[k] = k < nMnt ? m[k] : 0.0;
  }
  source.kind = static_cast<int>(nMnt);
  return true;
}

// The n components of m divided by their root mean square; false (m untouched) when that is 0.
inline bool toUnitRms(int64_t n, double* m) {
  double sum = 0.0;
  for (int64_t j = 0; j < n; ++j) sum += m[j] * m[j];
  const double r = std::sqrt(sum / static_cast<double>(n));
  if (!(r > 0.0)) return false;
  for (int64_t j = 0; j < n; ++j) m[j] /= r;
  return true;
}

}  // namespace recordmoment
