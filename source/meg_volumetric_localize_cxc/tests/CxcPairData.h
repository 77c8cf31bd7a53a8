// Difference pair data (operator 3) for the waveform CxC scan tests: the cells of the first
// `channels` MEG channels of a trial (kAllMeg: every one) over `rows` samples from `first`, all
// selected. The scan's dewar stencil centres on the pair data's sensors, so a scan needs pairs
// over the whole helmet to keep voxels in use.
#pragma once

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <vector>

namespace cxcpairs {

constexpr int kAllMeg = -1;

// The trial's MEG measuring channels.
inline int megChannelCount(CMDTrialqv* trial) {
  int n = 0;
  for (int c = 0; trial != nullptr && c < trial->getTotalChannel(); ++c)
    if (trial->getChannel(c)->isMEGMeasureChannel()) ++n;
  return n;
}

inline void addPairData(CMDTrialqv* trial, double sampleRate, int channels, INT64 first, INT64 rows) {
  ASSERT_NE(trial, nullptr);
  std::vector<int> meg;
  for (int c = 0; c < trial->getTotalChannel(); ++c)
    if (trial->getChannel(c)->isMEGMeasureChannel() && (channels == kAllMeg || static_cast<int>(meg.size()) < channels))
      meg.push_back(c);
  const int n = static_cast<int>(meg.size());
  ASSERT_TRUE(channels == kAllMeg ? n > 0 : n == channels) << n;
  CSnsCohDataqv* d = trial->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(n, rows, 0, true);
  ASSERT_NE(d, nullptr);
  d->name = CString("Diff");
  d->operatorIndex = 3;
  d->chnlTypeID = 1;
  d->goodChannelOnly = 1;
  d->sampleRate = sampleRate;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      CWavChnlChnlDataqv& cell = d->matrices[a][b];
      cell.rowChannel = meg[a];
      cell.colChannel = meg[b];
      const double* xa = trial->getChannel(meg[a])->getDataWave();
      const double* xb = trial->getChannel(meg[b])->getDataWave();
      for (INT64 r = 0; r < rows; ++r) cell.data[r] = xa[first + r] - xb[first + r];
    }
  d->setSelect(0, rows - 1);
}

}  // namespace cxcpairs
