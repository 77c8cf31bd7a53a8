// The whole EEG amplitude CxC scan from the template grid: electrodes on a sphere, the EEG
// forward model's lead fields computed by the pipeline (equal to the model run directly, average
// referenced), and a noise-free source with a reference offset found with a fit of 100 %.
#include "source/cai_engines/eeg_cell_assemble_image_amplitude_cxc/EEGVolumScanAmpCxc.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The electrodes, the sphere model and the voxel grid are all placed about this one point, so a
// change here moves them together.
const double kCentre[3] = {1.0, 42.0, -2.0};

// n electrodes (type 302) spread over the upper part of a 95 mm sphere about kCentre, T samples.
void buildData(CMEGDataqv& data, int n, int64_t T) {
  // The 4 samples given here are not the length used later: the test writes t < T into each wave,
  // which relies on the T zeros passed to addData.
  ASSERT_EQ(data.initMEGData(1, n, 4), 1);
  CMDTrialqv* trial = data.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  const std::vector<double> zeros(static_cast<size_t>(T), 0.0);
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* c = trial->getChannel(i);
    ASSERT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    c->setChannelType(302);
    CEEGelectrodeqv* e = c->getEegElectrode(0);
    // Equal steps in y with a turn of about 137.5 degrees per electrode spread the points evenly,
    // and s keeps u at unit length. With n = 32, y runs from 0.986 at i = 0 to 0.114 at i = 31, so
    // every electrode lies above the centre.
    const double y = 1.0 - 0.9 * (i + 0.5) / n, s = std::sqrt(1 - y * y), a = 2.399963229728653 * i;
    const double u[3] = {s * std::cos(a), y, s * std::sin(a)};
    for (int k = 0; k < 3; ++k) e->position[k] = kCentre[k] + 95.0 * u[k];
    c->addData(T, zeros.data());
  }
  ASSERT_EQ(data.checkInitChnlParam(trial), 1);
}

// Both the reference model and the pipeline's own forward data go through this, since their lead
// fields are compared to 1e-12.
void useSphere(CMeDataForwardqv& fwd) {
  fwd.sphereModel = 1;
  fwd.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 95.0);
  fwd.constrained = 0;
}

}  // namespace

TEST(EEGVolumScanAmpCxcFromGrid, LeadFieldsOfTheModelAndAPlantedSourceWithFullFit) {
  const int E = 32;
  // Voxel 13 has index 1 on every axis (1 + 3 + 9), so it is the middle of the 3 x 3 x 3 grid
  // whichever axis runs fastest.
  const int64_t T = 16, W = 5, source = 13;
  CMEGDataqv probe;
  buildData(probe, E, T);
  CMeDataForwardqv ref;
  useSphere(ref);
  CGrid3D grid;
  grid.width = grid.height = grid.depth = 3;
  grid.step = 30.0;
  grid.startX = kCentre[0] - 30;
  grid.startY = kCentre[1] - 30;
  grid.startZ = kCentre[2] - 30;
  grid.endX = grid.startX + 90;
  grid.endY = grid.startY + 90;
  grid.endZ = grid.startZ + 90;
  ASSERT_EQ(ref.initFwdPosGrd(&grid), 1);
  ASSERT_EQ(ref.initFwdChn(&probe, probe.getTrialqv(0), 0, 1, 0), 1);
  ASSERT_EQ(ref.prepare4VoxSnsLfdScan(3), 1);
  CEegForwardqv model;
  // The model fills the lead fields between the prepare and post-scan steps of ref. They serve
  // twice: to synthesise the recording and as the expected values for the pipeline.
  ASSERT_EQ(model.gridDewarLfd(&ref), 1);
  ASSERT_EQ(ref.postScanLfProcess(), 1);
  ASSERT_EQ(ref.getNumSns(), E);
  const std::vector<double> m = ampcxctest::coupledMoments(T, 3, 1e-8, 5);

  struct Case {
    const char* name;
    int scan, cxc;
  };
  const Case cases[] = {{"amplitude", 0, 0}, {"covariances", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> first;
    // The single-thread run must come first, because its image becomes the reference for the run
    // on 8 threads.
    for (const int threads : {1, 8}) {
      // Each run gets fresh data, as the image is attached to the trial and exactly one is
      // expected there afterwards.
      CMEGDataqv data;
      buildData(data, E, T);
      CMDTrialqv* trial = data.getTrialqv(0);
      const CFISrcElectrodeLf& lf = ref.getVoxSnsLfx()[source];
      for (int64_t j = 0; j < lf.numSns; ++j) {
        // Writing through chnlID puts each simulated potential on the channel its lead field
        // belongs to, even if sensor and channel order differ.
        double* x = trial->getChannel(static_cast<int>(lf.snsLf[j].chnlID))->getDataWave();
        for (int64_t t = 0; t < T; ++t) {
          // The offset is equal on every electrode, so subtracting the mean over electrodes
          // cancels it; left in, it would keep the fit below 100.
          double b = 2e-3;  // the recording reference's offset
          for (int64_t k = 0; k < 3; ++k) b += lf.snsLf[j].lf[k] * m[static_cast<size_t>(t * 3 + k)];
          x[t] = b;
        }
      }
      CEEGAmpCxcSrcPrcsqv pipe;
      pipe.autoConfirm = 1;
      pipe.ampMatch.m_bPickSns = 0;  // every picked electrode scored
      pipe.megData = &data;
      pipe.mdTrial = trial;
      pipe.normVoxLfRms = 0;
      CVolumSourcImagqv* box = pipe.getSamSettings(true);
      ASSERT_NE(box, nullptr);
      // The same grid as the one given to ref, so that voxel v means the same place in both lead
      // field sets and in the image.
      box->dimX = box->dimY = box->dimZ = 3;
      box->rangeX[0] = kCentre[0] - 30;
      box->rangeY[0] = kCentre[1] - 30;
      box->rangeZ[0] = kCentre[2] - 30;
      box->stepX = box->stepY = box->stepZ = 30.0;
      useSphere(*pipe.getFwd(true));
      pipe.scanMode = c.scan;
      pipe.cxcMode = c.cxc;
      pipe.ampTotalSensors = 20;
      pipe.slotTotalSensors[0] = 12;
      pipe.cxcWindow = W;
      // The end is inclusive: 15 gives all 16 samples.
      pipe.windows[0].end = T - 1;
      CEEGVolumScanAmpCxcqv engine;
      engine.setSettings(&pipe);
      engine.m_nThreads = threads;
      ASSERT_EQ(engine.gridSrcScan(), 1) << engine.m_strReport;

      // The pipeline's lead fields: the model's, each component about its mean over electrodes.
      const auto* s = pipe.shared();
      ASSERT_EQ(s->voxels, 27);
      ASSERT_EQ(s->sensors, E);
      double worst = 0.0, scale = 0.0;
      for (int64_t v = 0; v < 27; ++v)
        for (int64_t k = 0; k < 3; ++k) {
          const CFISrcElectrodeLf& h = ref.getVoxSnsLfx()[v];
          // The lead fields in ref are not average referenced, so the test subtracts each
          // component's mean over the electrodes itself before comparing.
          double mean = 0.0;
          for (int64_t j = 0; j < E; ++j) mean += h.snsLf[j].lf[k];
          mean /= E;
          for (int64_t j = 0; j < E; ++j) {
            const double want = h.snsLf[j].lf[k] - mean;
            scale = std::max(scale, std::fabs(want));
            worst = std::max(worst, std::fabs(s->lf[static_cast<size_t>((v * E + j) * 3 + k)] - want));
          }
        }
      // The bound is relative to the largest expected value, because single entries may be close
      // to zero.
      EXPECT_LE(worst, 1e-12 * scale);

      CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
      ASSERT_NE(face, nullptr);
      ASSERT_EQ(face->getTotalSamFiles(), 1);
      const CVolumSourcImagqv* image = face->samFiles[0];
      const int64_t V = image->getSizeWHD(), P = image->getDataPts4Voxel();
      ASSERT_EQ(V, 27);
      const double* x = image->getTimeVoxelPt();
      // A window of W samples fits at T - W + 1 starts, so the covariance case has 16 - 5 + 1 = 12
      // rows to check and the amplitude case 16.
      const int64_t rows = c.scan == 1 ? T - W + 1 : T;
      for (int64_t j = 0; j < rows; ++j) {
        // Value 5 of each voxel's P values is the fit in percent, stored row by row and then voxel
        // by voxel.
        int64_t peak = 0;
        for (int64_t v = 1; v < V; ++v)
          if (x[(j * V + v) * P + 5] > x[(j * V + peak) * P + 5]) peak = v;
        EXPECT_EQ(peak, source) << j;
        EXPECT_NEAR(x[(j * V + source) * P + 5], 100.0, 1e-6) << j;
      }
      // The comparison takes in every slice and every value per voxel, not just the rows and the
      // fit checked above.
      std::vector<double> all(x, x + V * P * image->getTimeSliceTotal());
      if (threads == 1) first = all;
      else EXPECT_EQ(all, first) << "1 and 8 threads give the same bits";
    }
  }
}
