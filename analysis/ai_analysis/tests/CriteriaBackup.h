// The criteria detection reads a channel's raw backup: in the detector fixtures it becomes a
// copy of the samples the recording was made with.
#pragma once

#include "analysis/pattern_detect/tests/PatternFixture.h"

#include <algorithm>

inline void keepRawAsBackup(Recording& rec) {
  CMEGDataqv* data = rec.data();
  for (int t = 0; t < data->getTotalTrial(); ++t) {
    CMDTrialqv* trial = data->getTrialqv(t);
    for (int c = 0; trial && c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      const INT64 n = ch->getTotalSample();
      auto* copy = new double[static_cast<size_t>(n)];
      std::copy(ch->getDataWave(), ch->getDataWave() + n, copy);
      ch->setBkData(copy, n);
    }
  }
}
