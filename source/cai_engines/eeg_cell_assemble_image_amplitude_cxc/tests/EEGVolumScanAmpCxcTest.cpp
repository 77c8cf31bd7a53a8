/*
 * Copies a fixture's EEG gain into forward data, simulates one trial per source, and runs the
 * whole scan through a pipeline and an engine. The forward data serves every run, while pipeline
 * and engine are built anew for each thread count. Both thread counts scan the same trial, which
 * collects the images, so each result is read back from the trial as its last entry.
 */
#include "source/cai_engines/eeg_cell_assemble_image_amplitude_cxc/EEGVolumScanAmpCxc.h"

#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/tests/GivenLeadFieldsEngine.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <vector>

// Two coupled sources on MNE's EEG gain with a reference offset, each scanned on its own trial
// with windowed covariances: every valid slice peaks on its source with a perfect fit, the image
// has 2 x 3 + 12 values per voxel, and 1 and 8 threads give the same bits.
TEST(EEGVolumScanAmpCxc, CovarianceScanPeaksOnEachSource) {
  const ampcxctest::LeadFields L = ampcxctest::eegGain();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMeDataForwardqv fwd;
  ASSERT_EQ(fwd.initVoxSnsLfx(L.voxels, L.sensors, 3), 1);
  for (int64_t v = 0; v < L.voxels; ++v)
    for (int64_t j = 0; j < L.sensors; ++j) {
      fwd.getVoxSnsLfx()[v].snsLf[j].chnlID = j;
      for (int64_t k = 0; k < 3; ++k) fwd.getVoxSnsLfx()[v].snsLf[j].lf[k] = L.at(v, j)[k];
    }
  // 16 samples and a 5-sample window leave 16 - 5 + 1 = 12 window positions, the slices checked
  // below.
  const int64_t T = 16, W = 5;
  for (const int64_t source : {int64_t{33}, int64_t{250}}) {
    const std::vector<double> m = ampcxctest::coupledMoments(T, 3, 1e-8, static_cast<int>(source));
    auto trial = ampcxctest::makeTrial(L, {source}, {m}, T, 2e-3);
    std::vector<double> first;
    for (const int threads : {1, 8}) {
      SCOPED_TRACE(testing::Message() << "source " << source << " threads " << threads);
      CEEGAmpCxcSrcPrcsqv pipe;
      pipe.autoConfirm = 1;
      pipe.ampMatch.m_bPickSns = 0;  // every picked electrode scored
      pipe.fwdData = &fwd;
      pipe.mdTrial = trial.get();
      pipe.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
      pipe.cxcMode = 3;
      pipe.slotTotalSensors[0] = 12;
      pipe.cxcWindow = W;
      // The window end is inclusive, so sample 15 is the last of the 16.
      pipe.windows[0].end = T - 1;
      GivenLeadFieldsEngine<CEEGVolumScanAmpCxcqv> engine;
      engine.setSettings(&pipe);
      engine.m_nThreads = threads;
      ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport;
      CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
      ASSERT_NE(face, nullptr);
      const CVolumSourcImagqv* image = face->samFiles[face->getTotalSamFiles() - 1];
      const int64_t V = L.voxels, P = image->getDataPts4Voxel();
      ASSERT_EQ(P, 18);
      const double* x = image->getTimeVoxelPt();
      for (int64_t j = 0; j < T - W + 1; ++j) {
        // The strict comparison keeps the lowest voxel on a tie, so a flat slice would report
        // voxel 0 and fail. Records run by slice, then voxel, then value: value 5 of voxel v in
        // slice j lies at (j * V + v) * 18 + 5.
        int64_t peak = 0;
        for (int64_t v = 1; v < V; ++v)
          if (x[(j * V + v) * P + 5] > x[(j * V + peak) * P + 5]) peak = v;
        EXPECT_EQ(peak, source) << j;
        EXPECT_NEAR(x[(j * V + source) * P + 5], 100.0, 1e-6) << j;
      }
      std::vector<double> all(x, x + V * P * image->getTimeSliceTotal());
      // The single-thread run has to come first, because it fills the reference the 8-thread run
      // is compared with.
      if (threads == 1) first = all;
      else EXPECT_EQ(all, first);
    }
  }
}
