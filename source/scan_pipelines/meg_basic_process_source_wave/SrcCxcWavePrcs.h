// The sensor-pair (add-sub) pieces of the source-wave scans: every ordered pair (i, j) of a
// voxel's sensors is a virtual sensor whose lead field, value and wave are half the difference
// of the two sensors' (i < j, mode 0) or half their sum (i >= j, mode 1; the diagonal is the
// sensor itself). Pair picks keep indexes into the voxel's pairs, not copies of them.
#pragma once

#include "afx/String.h"
#include "outside/matrix/Matrix1D.h"

#include <cstdint>
#include <vector>

class CFISrcSnsBcm;
class CFISrcSnsLf;
class CMDTrialqv;

struct CSrcSnsPairLf {
  int64_t chnl1 = -1, sns1 = -1, chnl2 = -1, sns2 = -1;
  int32_t mode = -1;  // 0 half difference, 1 half sum
  std::vector<double> lf;
  double strength = 0.0;  // root mean square of lf
};

class CSrcCxcWavePrcs {
 public:
  // The n x n pair lead fields of a voxel's n sensors, entry i x n + j. 0 for a null or empty
  // voxel.
  static int grdAddSub4srcSnsLf(const CFISrcSnsLf* source, std::vector<CSrcSnsPairLf>& pairs);
  // The pair values of a value list into pairs (made n x n); 0 for fewer than 1 entry or no memory.
  static int grdAddSub4srcSnsBcm(const CFISrcSnsBcm* source, CFISrcSnsBcm* pairs);
  // Indexes of the picked pairs: the `normal` strongest by strength, then for each component the
  // `vector` largest in magnitude (ties to the earlier pair). Counts above the pair count take
  // every pair once.
  static std::vector<int64_t> pickPairs(const std::vector<CSrcSnsPairLf>& pairs, int64_t normal, int64_t vector);
  // Pair waves [i][j][t] of the window [start, end] of the channels of a voxel's n sensors
  // (n x n x length doubles, checked against the available memory first). "The forward and
  // inverse data must have the same number of channels!" when the trial has fewer channels
  // than sensors; 0 for a window outside the trial or a channel without a wave.
  int setMSnsSnsTim4AllSrcScan4Trl(const CFISrcSnsLf* sensors, CMDTrialqv* trial, int64_t start, int64_t end);

  int64_t pairSensors = 0, pairSamples = 0;
  std::vector<double> pairTime;  // [i][j][t]
  CString lastMessage;
};
