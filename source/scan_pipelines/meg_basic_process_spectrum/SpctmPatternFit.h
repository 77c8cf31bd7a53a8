// The spectral pattern fit: per frequency point the amplitude matcher's six measures of
// measured against computed sensor spectra, condensed into 18 voxel values (bests 0-5,
// moment 6, frequency index 7, phase 8, means 9-14, mean moment 15, index 16, phase 17).
#pragma once

#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"

#include <cstdint>
#include <vector>

class CSpctmPatternFit : public CSrcSnsAmpMatchqv {
 public:
  static constexpr int64_t kValues = 18;
  CSpctmPatternFit();

  // Each answers 18 and sets count to 18, or 0 leaving values and count untouched: for a
  // missing or empty block, blocks of other shapes, a time outside them, or a count below 18.
  int GofX(int64_t time, const CSpctmCube* first, const CSpctmCube* second, int64_t& count, double* values);
  int GofRI(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm, const CSpctmCube* secondRe,
            const CSpctmCube* secondIm, int64_t& count, double* values);
  // As GofX / GofRI, plus the phase value from the magnitude spread of the picked sensors
  // against the first one.
  int GofBcmXp(int64_t time, const CSpctmCube* first, const CSpctmCube* spread, const CSpctmCube* second,
               int64_t& count, double* values);
  int GofBcmRIp(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm, const CSpctmCube* spread,
                const CSpctmCube* secondRe, const CSpctmCube* secondIm, int64_t& count, double* values);

  // The same for pair-difference blocks: the spread holds magnitude differences of pairs,
  // summed as they are.
  int GofCxcXp(int64_t time, const CSpctmCube* first, const CSpctmCube* spread, const CSpctmCube* second,
               int64_t& count, double* values);
  int GofCxcRIp(int64_t time, const CSpctmCube* firstRe, const CSpctmCube* firstIm, const CSpctmCube* spread,
                const CSpctmCube* secondRe, const CSpctmCube* secondIm, int64_t& count, double* values);

  double phaseFactor = 1.0;

 private:
  enum { kAbsolute = 0, kSigned = 1, kPairs = 2 };
  int table(int64_t time, const CSpctmCube* a, const CSpctmCube* b, std::vector<double>& out);
  void phase(int64_t time, const CSpctmCube* spread, int mode, double* values) const;

  std::vector<double> m_re, m_im;
};

class CSpctmPatternFitqv : public CSpctmPatternFit {};
