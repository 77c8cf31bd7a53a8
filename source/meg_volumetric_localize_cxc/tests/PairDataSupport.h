// Difference pair data (operator 3) for the waveform CxC front-end tests: the trial's first
// `channels` MEG channels (kAllMeg: every one) over `rows` samples from `first`, all selected.
#pragma once

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <vector>

namespace pairtest {

constexpr int kAllMeg = -1;

// The ASSERT macros return from this function alone, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop the test as well. `first + rows` must stay within the trial's
// samples: 300 and 10 read samples 300 to 309.
inline void addDiffPairData(CMEGDataqv& data, CMDTrialqv* trial, int channels, INT64 first, INT64 rows) {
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
  d->sampleRate = data.getSampleRate();
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      // The full n by n matrix is filled, not one triangle: cell [b][a] holds the negated samples
      // of [a][b], and the diagonal is zero throughout.
      CWavChnlChnlDataqv& cell = d->matrices[a][b];
      cell.rowChannel = meg[a];
      cell.colChannel = meg[b];
      const double* xa = trial->getChannel(meg[a])->getDataWave();
      const double* xb = trial->getChannel(meg[b])->getDataWave();
      for (INT64 r = 0; r < rows; ++r) cell.data[r] = xa[first + r] - xb[first + r];
    }
  // The end of the selection is inclusive, so 10 rows are selected as 0 to 9.
  d->setSelect(0, rows - 1);
}

}  // namespace pairtest
