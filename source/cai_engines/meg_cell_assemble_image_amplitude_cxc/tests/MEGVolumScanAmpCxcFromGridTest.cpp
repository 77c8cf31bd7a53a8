// The whole amplitude CxC scan from the template grid on the test recording's CTF gradiometers:
// the pipeline computes the spherical model's voxel lead fields itself, and a noise-free source
// at one voxel (its field by the forward model run directly) is found with a fit of 100 % in
// every scored sample, with the same bits on 1 and 8 threads.
#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/MEGVolumScanAmpCxc.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcCtfArray.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <vector>

// The forward model is first run directly to get reference lead fields, and one voxel's field from
// them is written into the trial's channels. A separate pipeline then gets only that recording and
// the same grid geometry, so it must derive its own lead fields before the engine scans. A full
// fit at the planted voxel therefore needs both routes to agree on geometry, sensors and voxel
// order. Each scan mode runs on 1 and then 8 threads, and the second run is compared with the
// first.
TEST(MEGVolumScanAmpCxcFromGrid, PlantedSourcePeaksWithFullFitOnAnyThreadCount) {
  const int64_t T = 30, source = 17, W = 4;
  // The forward model run directly on the 4 x 3 x 3 grid, 16 mm apart.
  ampcxctest::CtfArray probe(T);
  ASSERT_NE(probe.trial, nullptr);
  CMDataForwardqv ref;
  ampcxctest::CtfArray::setUp(ref);
  CGrid3D grid;
  grid.width = 4;
  grid.height = 3;
  grid.depth = 3;
  grid.step = 16.0;
  grid.startX = -24;
  grid.startY = -24;
  grid.startZ = -16;
  // The ends lie one step past the last point: -24 + 4 x 16 = 40 in x, -24 + 3 x 16 = 24 in y and
  // -16 + 3 x 16 = 32 in z.
  grid.endX = 40;
  grid.endY = 24;
  grid.endZ = 32;
  ASSERT_EQ(ref.initFwdPosGrd(&grid), 1);
  ASSERT_EQ(ref.initFwdChn(&probe.data, probe.trial, 0, 0, 0), 1);
  ASSERT_EQ(ref.prepare4VoxSnsLfdScan(3), 1);
  CMForwardqv model;
  ampcxctest::CtfArray::setUp(model);
  ASSERT_EQ(model.gridDewarLfx(&ref), 1);
  ASSERT_EQ(ref.postScanLfProcess(), 1);
  const std::vector<double> m = ampcxctest::coupledMoments(T, 3, 1e-8, 3);

  struct Case {
    const char* name;
    int scan, cxc;
  };
  const Case cases[] = {{"amplitude", 0, 0}, {"products", 1, 2}, {"covariances", 1, 3}, {"differences", 1, 0}, {"mixed", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the thread loop so that the 1-thread values are still there when the
    // 8-thread run is compared.
    std::vector<double> first;
    for (const int threads : {1, 8}) {
      // A fresh recording for each run: the scan attaches its image to the trial, and exactly one
      // is expected below.
      ampcxctest::CtfArray a(T);
      const CFISrcSnsLf& lf = ref.getVoxSnsLfx()[source];
      for (int64_t j = 0; j < lf.numSns; ++j) {
        // The channel is looked up by the ID stored in the lead-field row, so row j need not be
        // channel j.
        double* x = a.trial->getChannel(static_cast<int>(lf.snsLf[j].chnlID))->getDataWave();
        for (int64_t t = 0; t < T; ++t) {
          double b = 0.0;
          // The sensor value is the lead field dotted with the moment at sample t; m holds three
          // components per sample, hence t * 3 + k.
          for (int64_t k = 0; k < 3; ++k) b += lf.snsLf[j].lf[k] * m[static_cast<size_t>(t * 3 + k)];
          x[t] = b;
        }
      }
      CMEGAmpCxcSrcPrcsqv pipe;
      pipe.autoConfirm = 1;
      pipe.megData = &a.data;
      pipe.mdTrial = a.trial;
      pipe.goodSensorsOnly = 0;
      ASSERT_EQ(pipe.resetSamSettings(), 1);
      CVolumSourcImagqv* box = pipe.getSamSettings(false);
      // Start, counts and step must repeat the reference grid above, or index 17 would mean
      // another position in the scan.
      box->rangeX[0] = -24;
      box->rangeY[0] = -24;
      box->rangeZ[0] = -16;
      box->dimX = 4;
      box->dimY = 3;
      box->dimZ = 3;
      box->stepX = box->stepY = box->stepZ = 16.0;
      ampcxctest::CtfArray::setUp(*pipe.getFwd(true));
      ampcxctest::CtfArray::setUp(*pipe.forwardModel);
      pipe.scanMode = c.scan;
      pipe.cxcMode = c.cxc;
      pipe.ampMatch.m_bPickSns = 0;  // every picked sensor scored
      pipe.ampTotalSensors = 20;
      pipe.slotTotalSensors[0] = 10;
      pipe.slotNormalSensors[0] = 6;  // 6 x 6 pairs
      pipe.slotTotalSensors[1] = 8;
      pipe.cxcWindow = W;
      pipe.windows[0].begin = 0;
      // The end sample is inclusive, so 0 to 29 gives 30 samples.
      pipe.windows[0].end = T - 1;
      CMEGVolumScanAmpCxcqv engine;
      engine.setSettings(&pipe);
      engine.m_nThreads = threads;
      ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport;
      EXPECT_EQ(pipe.fwdData->getNumSrc(), 36) << "lead fields computed on the template grid";
      CFaceVolumSourceImageqv* face = a.trial->getVolumeSrcFaceqv(false);
      ASSERT_NE(face, nullptr);
      ASSERT_EQ(face->getTotalSamFiles(), 1);
      const CVolumSourcImagqv* image = face->samFiles[0];
      const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
      ASSERT_EQ(V, 36);
      // One number checks all three dimensions: 4 x 100 + 3 x 10 + 3 = 433.
      EXPECT_EQ(image->dimX * 100 + image->dimY * 10 + image->dimZ, 433);
      // A copy, since the values must outlive this run's recording for the comparison between
      // thread counts.
      const std::vector<double> values(image->getTimeVoxelPt(),
                                       image->getTimeVoxelPt() + image->getTimeSliceTotal() * V * P);
      // A covariance row needs a full window of W samples, so only 30 - 4 + 1 = 27 rows are
      // scored; the other cases score all 30.
      const int64_t rows = c.cxc == 3 && c.scan == 1 ? T - W + 1 : T;
      for (int64_t j = 0; j < rows; ++j) {
        // Value 5 of a voxel's record is the fit in percent. With V = 36 and P = 2 x 3 + 12 = 18,
        // sample 2 of voxel 17 is at (2 x 36 + 17) x 18 + 5 = 1607.
        int64_t peak = 0;
        for (int64_t v = 1; v < V; ++v)
          if (values[static_cast<size_t>((j * V + v) * P + 5)] > values[static_cast<size_t>((j * V + peak) * P + 5)])
            peak = v;
        EXPECT_EQ(peak, source) << "sample " << j;
        EXPECT_NEAR(values[static_cast<size_t>((j * V + source) * P + 5)], 100.0, 1e-6) << "sample " << j;
      }
      // Exact equality over the whole image, including values and rows the peak check doesn't
      // read.
      if (threads == 1) first = values;
      else EXPECT_EQ(values, first) << "1 and 8 threads give the same bits";
    }
  }
}
