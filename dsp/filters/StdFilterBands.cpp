/*
 * Looks a band name up by linear search in a constant table and writes all four outputs on a hit
 * and on a miss alike, so no earlier value of the caller's survives.
 */
#include "dsp/filters/StdFilterBands.h"

namespace {

struct StdBand {
  const char* name;
  int highPassOn, lowPassOn;
  // An edge whose switch is 0 is still copied out: 0 Hz for the infra-slow band, 6000 Hz for
  // VHFOs.
  double highPassHz, lowPassHz;
};

const StdBand kStdBands[] = {
    {"Infra-slow < 0.1 Hz", 0, 1, 0, 0.1},       {"Slow 0.1-1 Hz", 1, 1, 0.1, 1},
    {"Delta 1-4 Hz", 1, 1, 1, 4},                {"Theta 4-8 Hz", 1, 1, 4, 8},
    {"Alpha 8-13 Hz", 1, 1, 8, 13},              {"Beta 13-30 Hz", 1, 1, 13, 30},
    {"Gamma 30-90 Hz", 1, 1, 30, 90},            {"Low GammaP60 30-55 Hz", 1, 1, 30, 55},
    {"High GammaP60 65-90 Hz", 1, 1, 65, 90},    {"Low GammaP50 30-45 Hz", 1, 1, 30, 45},
    {"High GammaP50 55-90 Hz", 1, 1, 55, 90},    {"Spike 14-70 Hz", 1, 1, 14, 70},
    {"Ripple 80-250 Hz", 1, 1, 80, 250},         {"Fast Ripple 250-500 Hz", 1, 1, 250, 500},
    {"HFOs 80-600 Hz", 1, 1, 80, 600},           {"VHFOs > 600 Hz", 1, 0, 600, 6000},
};

}  // namespace

int findStdFilterBand(const CString& name, int& highPassOn, int& lowPassOn, double& highPassHz, double& lowPassHz) {
  for (const StdBand& b : kStdBands) {
    // The whole name must match, range and unit included: "delta 1-4 hz" finds its row, "Delta"
    // does not.
    if (name.CompareNoCase(CString(b.name)) != 0) continue;
    highPassOn = b.highPassOn;
    lowPassOn = b.lowPassOn;
    highPassHz = b.highPassHz;
    lowPassHz = b.lowPassHz;
    return 1;
  }
  // No table row has both switches 0, so this pair also marks a miss.
  highPassOn = lowPassOn = 0;
  highPassHz = 1;
  lowPassHz = 100;
  return 0;
}
