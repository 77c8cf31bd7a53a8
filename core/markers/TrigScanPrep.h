// How a trigger scan prepares a trigger channel's samples before it looks for pulses.
#pragma once

enum class TrigScanPrep {
  aboutMean,    // as recorded: a pulse is a run of samples away from the channel's mean
  lessMinimum,  // absolute values less their minimum
  lessMean,     // absolute values less their mean
};

// The preparation of a scan mode: 0 about the mean, 1 and 3 less the mean, 2 less the minimum;
// false for any other mode.
inline bool trigScanModePrep(int mode, TrigScanPrep& prep) {
  switch (mode) {
    case 0: prep = TrigScanPrep::aboutMean; return true;
    case 1:
    case 3: prep = TrigScanPrep::lessMean; return true;
    case 2: prep = TrigScanPrep::lessMinimum; return true;
    default: return false;
  }
}
