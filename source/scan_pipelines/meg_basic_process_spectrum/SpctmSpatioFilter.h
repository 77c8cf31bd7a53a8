// The spectral spatial filter: per frequency point both sensor patterns are weighted by the
// power of their magnitude (p = 1: the signed square), scaled to unit RMS, correlated, and
// the first pattern is projected on the weighted second one; the frequency points condense
// into nine voxel values.
#pragma once

#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"

#include <cstdint>
#include <vector>

class CSpctmSpatioFilter {
 public:
  static constexpr int kValues = 9;
  // One part: slots 0 mean correlation, 1 largest positive correlation, 2 mean |correlation|,
  // 3 sqrt(sum LB x sum LA) / sum|LB - LA| / F, 4 sum LB / sum|LB - LA| / F, 5 mean |output|,
  // 6 mean level of the second pattern, 7 of the first, 8 the frequency of slot 1. The first
  // count values are zeroed first (count is not changed). 0 for missing or mismatched blocks,
  // a time outside them, or room for fewer than 9 values.
  int spctmX_SpatioFilter(int64_t time, const CSpctmCube* first, const CSpctmCube* second, int count, double* values);

  double power = 1.0;

 protected:
  struct Part {
    std::vector<double> c, g, la, lb;
  };
  static bool fits(int64_t time, const CSpctmCube* a, const CSpctmCube* b);
  // Weighted correlation and output per frequency of one pair; scale says per frequency
  // whether the patterns are scaled to unit RMS (else they keep their weighted values and the
  // levels their sums of squares).
  void weigh(int64_t time, const CSpctmCube& first, const CSpctmCube& second, Part& out, std::vector<char>* scale);
  std::vector<double> m_a, m_b;
  Part m_part[2];
};

class CSpctmSpatioFilterqv : public CSpctmSpatioFilter {
 public:
  // Real and imaginary pairs, scaled only where all four RMS are non-zero: slots 0-2 and 5-6
  // the correlation mean, largest positive and (real) mean magnitude per part, 4 and 8 the
  // signed mean outputs. Slots 3 and 7 have no reference definition; here each is its part's
  // mean correlation (|c| for the real part, then once more over F) divided by the summed
  // |LB - LA| of its part's levels, 0 when that is 0: treat them as unverified.
  int spctmRI_SpatioFilter(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm,
                           const CSpctmCube* secondRe, const CSpctmCube* secondIm, int count, double* values);

 protected:
  std::vector<char> m_scale;  // per frequency: all four patterns scaled, reused between calls
};
