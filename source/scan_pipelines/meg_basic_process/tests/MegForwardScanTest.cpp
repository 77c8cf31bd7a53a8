// A whole MEG scan from the forward layer on: a helmet of radial gradiometers around a sphere,
// the settings image's box as the voxel grid, the spherical forward model's lead fields
// (normalised by their root mean square), and a dipole at one voxel whose field the trial
// carries; the map peaks at that voxel with a goodness of fit of 100 %.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "dataset/megdata/MEGDataqv.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(MegForwardScan, TheFieldOfAVoxelsDipolePeaksAtThatVoxel) {
  const double centre[3] = {2.0, 45.0, -3.0};
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 40, 4), 1);
  CMDTrialqv* trial = data.getTrialqv(0);
  fwdtest::build(*trial, fwdtest::helmet(40, centre, 100.0, 50.0));
  CMDataForwardqv fwd;
  fwd.userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
  fwd.sphereModel = 1;
  fwd.constrained = 0;
  fwd.applySnsGain = 0;

  CMEGVolumLocalqvTimeqv pipe;
  pipe.setMEGDataqv(&data);
  pipe.goodChannelsOnly = 0;
  EXPECT_EQ(pipe.gridDewar2VoxSnsLfx(), 0) << "no forward data";
  pipe.setFwd(&fwd);
  ASSERT_EQ(pipe.resetSamSettings(), 1);
  CVolumSourcImagqv* box = pipe.samSettings;
  box->rangeX[0] = -18;
  box->rangeY[0] = 27;
  box->rangeZ[0] = -21;
  box->dimX = 3;
  box->dimY = 3;
  box->dimZ = 2;
  box->stepX = box->stepY = box->stepZ = 18.0;
  ASSERT_EQ(pipe.gridDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd.getNumSrc(), 18);
  ASSERT_EQ(fwd.getNumSns(), 40);
  EXPECT_EQ(fwd.rmsNormalised, 1);

  // The trial's samples 1 and 2: the field of a dipole at voxel 13 (by the lead field the scan
  // uses); samples 0 and 3 stay 0.
  const int64_t source = 13;
  const double moment[3] = {0.4, -1.0, 0.7};
  const CFISrcSnsLf& lf = fwd.getVoxSnsLfx()[source];
  for (int64_t j = 0; j < lf.numSns; ++j) {
    double b = 0.0;
    for (int64_t k = 0; k < lf.numLf; ++k) b += lf.snsLf[j].lf[k] * moment[k];
    double* x = trial->getChannel(static_cast<int>(lf.snsLf[j].chnlID))->getDataWave();
    x[1] = b;
    x[2] = -2.0 * b;
  }
  ASSERT_NE(pipe.getInvTime(true), nullptr);
  pipe.timInvData->m_nBeamMode = 0;
  pipe.windowStart[0] = 1;
  pipe.windowEnd[0] = 2;
  pipe.matchType = 1;
  pipe.ampMatch.m_bPickSns = 0;
  pipe.ampMatch.ccgCmpSelect(4);
  pipe.autoConfirm = 1;
  ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(pipe.checkdata4srcscan(1), 1);
  ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
  ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
  ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
  ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  std::unique_ptr<CVolumSourcImagqv> image(pipe._91getSam4Default(-1, -1));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getSizeWHD(), 18);
  ASSERT_EQ(pipe._82GetGofMom4Window(pipe.mdTrial, 0, image.get()), 1);
  const int64_t p = image->getDataPts4Voxel(), perSlice = p * 18;
  for (int64_t t = 0; t < 2; ++t) {
    int64_t peak = -1;
    double best = -1.0;
    for (int64_t v = 0; v < 18; ++v) {
      const double g = image->getTimeVoxelPt()[t * perSlice + v * p];
      if (g > best) {
        best = g;
        peak = v;
      }
    }
    EXPECT_EQ(peak, source) << "sample " << t + 1;
    EXPECT_NEAR(best, 100.0, 1e-9);
  }
  // The per-sample path agrees at the source.
  ASSERT_EQ(pipe._61aGetTimSnsMtx4SrcTrlSlc(source, pipe.mdTrial, 0), 1);
  ASSERT_EQ(pipe._62GetMom4LfdTimData(source, 0, 1), 1);
  std::vector<double> out(21);
  int64_t count = 21;
  ASSERT_GT(pipe._81GetMatchCgcMn4BmeaBcmp(source, 0, 2, 1, count, out.data()), 0);
  EXPECT_NEAR(out[2], 100.0, 1e-9);
}
