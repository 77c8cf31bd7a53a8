// The moving-average engine of the acquisition filters: a causal running mean over a window of
// samples as low pass, and the sample less that mean as high pass, run block after block.
#pragma once

#include "afx/Types.h"
#include "dsp/filters/DigitFiltCoefMak.h"

#include <vector>

class CFilterDcLtSetAcqqv;

// The settings dialog uses the designers' frequency range (initFiltRange4SmplRate).
class CMeRtMoveAverageqv : public CDigitFiltCoefMak {
 public:
  // Takes the high-pass and low-pass switches and windows (samples) and the sample rate; the
  // number of stages switched on with a window of at least one sample, 0 without a sample rate.
  int setCheckMvavSz(const CFilterDcLtSetAcqqv& settings);
  // Makes the stages (high pass first, then low pass), each from rest; the number made.
  int makeAllMoveAvrg(int onlyEnabled);
  // Clears every stage's history, the last filtered position (0) and the filtered channel (-1).
  int reset();
  int getEnableFilters() const { return int(stages.size()); }
  int ready2filter();
  // Samples from ... to - 1 in place through every stage, continuing their histories; records
  // to and the channel. 0 for null samples or a range outside 0 ... count.
  int filtDataAcq(double* samples, INT64 count, INT64 from, INT64 to, int endOfTrial, int startOfTrial, int channel);

  // One stage: the last `window` inputs (a ring, zeros before the first), their sum, and the
  // next ring slot. The sum is added up again from the ring whenever the ring comes round, so
  // that rounding does not pile up over a long run.
  struct Stage {
    bool highPass = false;
    std::vector<double> ring;
    size_t next = 0;
    double sum = 0;
  };

  int highPassOn = 0, lowPassOn = 0;
  INT64 highPassWindow = 0, lowPassWindow = 0;
  std::vector<Stage> stages;
  INT64 lastFilteredPos = 0;
  int filteredChannel = -1;
};
