// The EEG amplitude CxC pipeline's lead-field SVD needs the whole forward data: positions,
// electrodes and lead fields; forward data without an electrode set are refused.
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include <gtest/gtest.h>

TEST(EEGAmpCxcSrcPrcs, LeadFieldSvdRefusesForwardDataWithoutElectrodes) {
  CMeDataForwardqv fwd;
  CGrid3D grid;
  grid.width = 2;
  grid.height = grid.depth = 1;
  grid.step = 10.0;
  grid.endX = 20.0;
  grid.endY = grid.endZ = 10.0;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  ASSERT_EQ(fwd.initVoxSnsLfx(2, 3, 3), 1);
  for (int64_t v = 0; v < 2; ++v)
    for (int64_t j = 0; j < 3; ++j) {
      fwd.getVoxSnsLfx()[v].snsLf[j].chnlID = j;
      for (int64_t k = 0; k < 3; ++k) fwd.getVoxSnsLfx()[v].snsLf[j].lf[k] = 1.0 + j * k + v;
    }
  ASSERT_NE(fwd.getFwPos(false), nullptr);
  ASSERT_EQ(fwd.getFwChSC(), nullptr);
  CEEGAmpCxcSrcPrcsqv p;
  p.fwdData = &fwd;
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 0);
  EXPECT_EQ(fwd.getVoxSnsLfx()[0].svd, nullptr) << "nothing decomposed";
}
