// The sample arrays of a channel as vectors, for comparisons in the tests.
#pragma once

#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"

inline std::vector<double> wave(const CMeAcgChannel& ch) {
  return ch.dataWave ? std::vector<double>(ch.dataWave, ch.dataWave + ch.totalSample) : std::vector<double>{};
}

inline std::vector<double> backup(const CMeAcgChannel& ch) {
  return ch.bkData ? std::vector<double>(ch.bkData, ch.bkData + ch.bkDataSample) : std::vector<double>{};
}
