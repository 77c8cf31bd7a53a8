// Reads recorded trial files of the simulated square wave back through the data set's own trial
// reader and through the data-set model's reader, and counts the samples that differ.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

namespace facetest {

// The simulated square wave (10 Hz at 300 Hz, every factor 1) of channel c at sample j of a
// trial: MEG channels 30, EKG and EOG 60, the extra channels 0.
inline double squareWave(int c, INT64 j) {
  const double amp = c < 21 ? 30.0 : c < 25 ? 60.0 : 0.0;
  return (j / 15) % 2 == 0 ? amp : -amp;
}

// Mismatches of a trial of n samples of which the first `length` were acquired (the rest 0);
// 1 when the file cannot be read or its layout is not that of the trial.
long long checkOurTrialReader(const CString& path, int channels, INT64 n, INT64 length);
long long checkDataSetTrialReader(const CString& path, int channels, INT64 n, INT64 length);
}  // namespace facetest

namespace recordtest {
// The trials a .mega lists when the data-set model reads it; -1 when it cannot be read
// (acquisition/me_acquisition_data/tests/RecordReaders.cpp).
int dataSetModelTrials(const CString& megaPath);
}  // namespace recordtest
