// Keeps the phase planes of a trial's channel spectra across an operation that scales every
// plane alike (the normalisations over channels), so that only the values are scaled.
#pragma once

#include "afx/Types.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <utility>
#include <vector>

// The phase planes of layers A, C and R of every channel of the trial, copied at construction
// and written back in place by restore(); the operation in between must not reallocate them.
class CSpctmPhaseKeep {
 public:
  explicit CSpctmPhaseKeep(CMDTrialqv* trial) {
    for (int c = 0; trial && c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      for (int layer = 0; channel && layer < 3; ++layer) {
        CSpctmChnlqv* spectrum = channel->getSpctmChnl(false, layer);
        INT64 rows = 0, cols = 0;
        double* phase = spectrum ? spectrum->getSpctmDataPtr(3, &rows, &cols) : nullptr;
        if (phase && rows > 0 && cols > 0) m_kept.emplace_back(phase, std::vector<double>(phase, phase + rows * cols));
      }
    }
  }
  void restore() const {
    for (const auto& [phase, kept] : m_kept) std::copy(kept.begin(), kept.end(), phase);
  }

 private:
  std::vector<std::pair<double*, std::vector<double>>> m_kept;
};
