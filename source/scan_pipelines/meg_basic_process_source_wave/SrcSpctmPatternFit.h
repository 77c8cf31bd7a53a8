// The two scorers of one row of source-wave pair data: the pattern fit, which matches every
// pattern against two data sets with the amplitude matcher and summarises the first three
// measures, and the spatial filter, which weights two data sets by a power of their magnitude
// and compares their projections with a reference. Blocks are [row][pattern][point].
#pragma once

#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"

#include <cstdint>
#include <vector>

class CSrcSpctmPatternFit : public CSrcSnsAmpMatchqv {
 public:
  static constexpr int64_t kValues = 7;
  // Values 0-2: the means over the patterns of the two sets' mean measures 0-2; 3, 4, 5: the
  // largest measure 0, 1, 2 of either set; 6: the pattern of the largest measure 0 (the first
  // on ties). The first `values` entries are zeroed; 0 (and nothing written) for missing or
  // mismatched blocks, a row outside them or fewer than 7 values.
  int Gof(int64_t row, const CSpctmCube* patterns, const CSpctmCube* first, const CSpctmCube* second, int64_t values,
          double* out);

  std::vector<double> measuresA, measuresB;  // [pattern][measure]
};
class CSrcSpctmPatternFitqv : public CSrcSpctmPatternFit {};

class CSrcSpctmSpatioFilter {
 public:
  static constexpr int64_t kValues = 7;
  // Weighted rows A = |u|^p u, B = |w|^p w, each divided by its own RMS (a zero row stays);
  // projections (sum of the reference row) x (sum of the weighted row) / T^2; S the reference
  // energy of pattern 0. Per pattern i with F, G its projections: m = sqrt((S-F)^2 + (S-G)^2),
  // value 0 sums sqrt(F^2 + G^2) / n, value 1 sums that over m (or its square for m = 0) / n,
  // value 2 keeps the largest per-pattern value 1 with its pattern in value 6, values 3, 4, 5
  // keep the largest magnitudes of F^2/(S-F)^2, G^2/(S-G)^2 and the larger of the two. 0 for
  // missing or mismatched blocks, a row outside them or fewer than 7 values.
  int spctmSpatioFilter(int64_t row, const CSpctmCube* reference, const CSpctmCube* first, const CSpctmCube* second,
                        int64_t values, double* out);

  double power = 1.0;
  std::vector<double> weightedA, weightedB;  // [pattern][point]
};
class CSrcSpctmSpatioFilterqv : public CSrcSpctmSpatioFilter {};
