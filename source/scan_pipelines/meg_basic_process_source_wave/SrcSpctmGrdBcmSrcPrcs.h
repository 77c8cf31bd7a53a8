// The grid-beam class of the sensor-pair source-wave pipeline: for one voxel and one time row the
// value of every sensor pair at every frequency (the pair's lead field against the voxel's
// source spectra), the strongest pairs per frequency, and the picked pairs' waves gathered from
// the pipeline's sensor-pair-time matrix; its complete class scores them with the pattern fit.
//
// The buffers are made only by _00checkInitFrSnBcmBuf: without them the steps answer 0.
#pragma once

#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSpctmPatternFit.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <cstdint>
#include <vector>

class CMDataForwardqv;
class CMDataTimeInverseqv;

// The sensor-pair-time matrix of a trial window: [first sensor][second sensor][sample].
struct CSnsPairTime {
  int64_t sensors = 0, samples = 0;
  std::vector<double> v;
  bool empty() const { return v.empty() || sensors < 1 || samples < 1; }
  double at(int64_t i, int64_t j, int64_t t) const { return v[static_cast<size_t>((i * sensors + j) * samples + t)]; }
};

class CSrcSpctmGrdBcmSrcPrcs {
 public:
  // Makes the buffers for rows x frequencies x sensors x picks: per frequency a pair list of
  // sensors^2 entries and two picked lists of picks entries, pick values [row][frequency][pick]
  // (real and imaginary) and pair signals [frequency][pick][row]. Any size changed first empties
  // them all; a size below 1 or no memory answers 0.
  int _00checkInitFrSnBcmBuf(int64_t rows, int64_t frequencies, int64_t sensors, int64_t picks);
  int _01cleanFrSnBcmBuf();
  // Pair values of one time row: pair (k, m) of the voxel's first sensors has the lead field
  // (L_k - L_m) / 2 (k < m, mode 0) or (L_m + L_k) / 2 (mode 1) and the value sum over components
  // of that lead field x (real + imaginary spectrum [row][frequency][component]). 0 without
  // buffers, without the voxel's forward lead field or with spectra that do not hold the row,
  // the frequencies or the components.
  int cmpAllSnsBcmCxC(const CMDataForwardqv* forward, const CMDataTimeInverseqv* inverse, int64_t voxel, int64_t row,
                      const CSpctmCube* realSpectra, const CSpctmCube* imaginarySpectra);
  // The strongest pairs of each frequency's list by |value| (sqrt(2 value^2)), largest first and
  // of equal ones the earlier pair, at most picks of them, into both picked lists and their
  // values into the pick values of the row (both parts; places beyond the pairs stay). 0 without
  // buffers, inverse data or a row outside them.
  int pickSnsBcmCxC4SrcMtx(const CMDataTimeInverseqv* inverse, int64_t row);

  CSrcSpctmPatternFitqv patternFit;
  CSrcSpctmSpatioFilterqv spatialFilter;
  CSpctmCube pickRe, pickIm;  // [row][frequency][pick]
  CSpctmCube pairSignals;     // [frequency][pick][row]
  std::vector<CFISrcSnsBcm> pairLists;          // per frequency
  std::vector<CFISrcSnsBcm> pickedA, pickedB;   // per frequency
  int64_t rows = 0, frequencies = 0, sensors = 0, picks = 0;
  int64_t voxel = 0;
};

class CSrcSpctmGrdBcmSrcPrcs2PickTrlData : public CSrcSpctmGrdBcmSrcPrcs {
 public:
  // Pair signals [frequency][place][row] = the pair-time value of picked pair `place` of the
  // frequency at sample `row`; the voxel is kept. 0 without picked lists or pair signals, with an
  // empty pair-time matrix, a row outside it or a picked pair outside its sensors.
  int setTrlData4grdBeamPickSns(const CSnsPairTime* pairTime, int64_t voxel, int64_t row);
};

class CSrcSpctmGrdBcmSrcPrcsqv : public CSrcSpctmGrdBcmSrcPrcs2PickTrlData {
 public:
  // The pattern fit of the picked pairs' signals against the pick values (both parts) at the
  // row; every frequency would call it with the same arguments, so it runs once. Its answer: 0
  // when it refuses the blocks.
  int _08cBcmGrdPickSnsGof(int64_t row, int& values, double* out);
  // Writes nothing and answers 1.
  int _08cBcmGrdPickSnsSpatialFilter(int64_t, int64_t, int&, double*) { return 1; }
};
