// The pipeline's forward layer: the settings image's grid, the dataset's electrodes chosen by
// goodChannelsOnly and withReferenceSensors, and lead fields equal to those of the EEG forward
// model on the same grid and electrodes.
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "platform/testsupport/TestSupport.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The electrodes, the sphere model and the source grid are all placed about this point. Moving it
// for one of them alone would take the electrodes off the model's surface or the grid off its
// centre.
const double kCentre[3] = {1.0, 42.0, -2.0};

// n electrodes (type 302) on the upper part of a 95 mm sphere about kCentre, then refs
// reference electrodes (type 300) and one MEG channel; every channel good in all trials but
// electrode 3.
void buildData(CMEGDataqv& data, int n, int refs) {
  // One trial of 4 samples. A failed ASSERT leaves this helper but not the test that called it,
  // which is why the tests go on to check results of their own.
  ASSERT_EQ(data.initMEGData(1, n + refs + 1, 4), 1);
  data.setSessionName(CString("S1"));
  CMDTrialqv* trial = data.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  for (int i = 0; i < n + refs + 1; ++i) {
    CMDChannelqv* c = trial->getChannel(i);
    // The last channel gets no electrode geometry. It is there to show that the choice of
    // electrodes passes over channels of another kind.
    if (i == n + refs) {
      c->setChannelType(100);
      continue;
    }
    ASSERT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    c->setChannelType(i < n ? 302 : 300);
    CEEGelectrodeqv* e = c->getEegElectrode(0);
    // Height y falls evenly while the angle grows by a fixed step, which winds the electrodes down
    // the sphere in a spiral. With 26 electrodes y runs from about 0.98 to 0.12, so they stay on
    // the upper half; s makes u a unit vector, so all lie exactly 95 mm from the centre.
    const double y = 1.0 - 0.9 * (i + 0.5) / (n + refs), s = std::sqrt(1 - y * y), a = 2.399963229728653 * i;
    const double u[3] = {s * std::cos(a), y, s * std::sin(a)};
    for (int k = 0; k < 3; ++k) e->position[k] = kCentre[k] + 95.0 * u[k];
  }
  ASSERT_EQ(data.checkInitChnlParam(trial), 1);
  // Marks channel 3 bad, so of n electrodes n - 1 remain for the forward model.
  ASSERT_EQ(data.setGoodChnl4Alltrials(3, 0), 1);
}

void useSphere(CMeDataForwardqv& fwd) {
  // Centre and radius are those used by buildData(), which puts the electrodes on the sphere's
  // surface. With constrained at 0 the tests read three components per electrode.
  fwd.sphereModel = 1;
  fwd.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 95.0);
  fwd.constrained = 0;
}

}  // namespace

TEST(EegForwardLayer, LeadFieldsOfTheModelOnTheSettingsGridAndTheChosenElectrodes) {
  testsupport::MessageBoxRecorder boxes;
  for (int withRefs : {0, 1}) {
    SCOPED_TRACE(withRefs);
    CMEGDataqv data;
    buildData(data, 24, 2);
    CMeDataForwardqv fwd;
    useSphere(fwd);
    CEEGVolumLocalqvTimeqv pipe;
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    // Normalisation is off because the lead fields are compared value by value with those of the
    // model run directly.
    pipe.normVoxLfRms = 0;
    pipe.withReferenceSensors = withRefs;
    CVolumSourcImagqv* image = pipe.getSamSettings(true);
    ASSERT_NE(image, nullptr);
    image->dimX = image->dimY = image->dimZ = 3;
    image->rangeX[0] = kCentre[0] - 30;
    image->rangeY[0] = kCentre[1] - 30;
    image->rangeZ[0] = kCentre[2] - 30;
    image->stepX = image->stepY = image->stepZ = 30.0;
    ASSERT_EQ(pipe.gridDewar2VoxSnsLfx(), 1);
    EXPECT_EQ(fwd.getNumSrc(), 27);
    // 24 electrodes less the bad one. The count is 23 in both runs: reference electrodes show in
    // numRef and do not add to the measuring ones.
    EXPECT_EQ(fwd.getNumSns(), 23) << "the bad electrode out";
    ASSERT_NE(fwd.fwChnl, nullptr);
    EXPECT_EQ(fwd.fwChnl->numRef, withRefs ? 2 : 0) << "reference electrodes only when asked for";

    // The model straight on the same grid and electrodes.
    CMeDataForwardqv direct;
    useSphere(direct);
    CGrid3D g;
    g.width = g.height = g.depth = 3;
    g.startX = kCentre[0] - 30;
    g.startY = kCentre[1] - 30;
    g.startZ = kCentre[2] - 30;
    g.step = 30;
    // The end lies one step per voxel past the start, 3 * 30 = 90 mm, to describe the same 27
    // voxels as the settings image.
    g.endX = g.startX + 90;
    g.endY = g.startY + 90;
    g.endZ = g.startZ + 90;
    // The steps that gridDewar2VoxSnsLfx() covers in one call, done by hand: positions,
    // electrodes, room for three components, the model itself, then the processing after the scan.
    ASSERT_EQ(direct.initFwdPosGrd(&g), 1);
    ASSERT_EQ(direct.initFwdChn(&data, data.getTrialqv(0), 0, 1, withRefs), 1);
    ASSERT_EQ(direct.prepare4VoxSnsLfdScan(3), 1);
    CEegForwardqv model;
    ASSERT_EQ(model.gridDewarLfd(&direct), 1);
    ASSERT_EQ(direct.postScanLfProcess(), 1);
    // The loops below use one electrode count to index both sets of lead fields, so the counts
    // must agree first.
    ASSERT_EQ(direct.getNumSns(), fwd.getNumSns());
    double worst = 0.0, size = 0.0;
    for (int64_t v = 0; v < 27; ++v)
      for (int64_t j = 0; j < fwd.getNumSns(); ++j)
        for (int64_t k = 0; k < 3; ++k) {
          const double a = fwd.getVoxSnsLfx4ID(v)->snsLf[j].lf[k], b = direct.getVoxSnsLfx4ID(v)->snsLf[j].lf[k];
          worst = std::max(worst, std::fabs(a - b));
          size = std::max(size, std::fabs(b));
        }
    // Without this check two sets of zero lead fields would pass, since 0 <= 0 holds.
    EXPECT_GT(size, 0.0);
    EXPECT_LE(worst, 1e-12 * size);
  }
}

TEST(EegForwardLayer, RefusesWithoutGridOrDataset) {
  testsupport::MessageBoxRecorder boxes;
  CMeDataForwardqv fwd;
  // The sphere is set up so that a missing head model cannot be the cause of the refusals below.
  useSphere(fwd);
  CEEGVolumLocalqvTimeqv pipe;
  pipe.setFwd(&fwd);
  EXPECT_EQ(pipe.gridDewar2VoxSnsLfx(), 0) << "no dataset";
  CMEGDataqv data;
  buildData(data, 8, 0);
  pipe.setMEGDataqv(&data);
  // One dimension of 0 is enough to leave the grid without voxels. The dataset is in place by now,
  // so this refusal is due to the grid.
  pipe.getSamSettings(true)->dimX = 0;
  EXPECT_EQ(pipe.gridDewar2VoxSnsLfx(), 0) << "an empty grid";
}

TEST(EegForwardLayer, ScanOfTheModelsOwnPotentialsPeaksOnTheSourceUnderAnyReference) {
  // Potentials of a dipole at voxel 13 as the forward model gives them (against infinity), plus
  // an offset per sample as a reference electrode would add: the whole chain, from the
  // settings grid to the fit, finds the voxel with a perfect fit.
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  buildData(data, 24, 0);
  CMeDataForwardqv fwd;
  useSphere(fwd);
  CEEGVolumLocalqvTimeqv pipe;
  pipe.setMEGDataqv(&data);
  pipe.setFwd(&fwd);
  CVolumSourcImagqv* image = pipe.getSamSettings(true);
  image->dimX = image->dimY = image->dimZ = 3;
  image->rangeX[0] = kCentre[0] - 30;
  image->rangeY[0] = kCentre[1] - 30;
  image->rangeZ[0] = kCentre[2] - 30;
  image->stepX = image->stepY = image->stepZ = 30.0;
  ASSERT_EQ(pipe.gridDewar2VoxSnsLfx(), 1);
  // The middle of the 3 x 3 x 3 grid, 1 + 3 * 1 + 9 * 1 = 13, whichever axis runs fastest.
  const int64_t source = 13;
  const double moment[3] = {0.2, -0.5, 0.8};
  const CFISrcElectrodeLf* lf = fwd.getVoxSnsLfx4ID(source);
  CMDTrialqv* trial = data.getTrialqv(0);
  for (int64_t j = 0; j < fwd.getNumSns(); ++j) {
    // The samples are written through the channel index kept with the lead field, not through j:
    // channel 3 is bad and has no column, so columns and channels do not run in step.
    double* x = trial->getChannel(static_cast<int>(lf->snsLf[j].chnlID))->getDataWave();
    for (int64_t t = 0; t < 4; ++t) {
      // The offset is 3, 6, 9 and 12 on the four samples, equal on all electrodes. The dipole
      // grows by the same factor t + 1 without changing its direction, so all four rows have the
      // same best voxel.
      x[t] = 3.0 * static_cast<double>(t + 1);
      for (int k = 0; k < 3; ++k) x[t] += static_cast<double>(t + 1) * moment[k] * lf->snsLf[j].lf[k];
    }
  }
  ASSERT_NE(pipe.getInvTime(true), nullptr);
  pipe.timInvData->m_nBeamMode = 0;
  pipe.inverse.m_nInvType = CMInverse::kSvd;
  // The last sample counts, so the window holds samples 0 to 3, the four rows scanned below.
  pipe.windowEnd[0] = 3;
  pipe.matchType = 1;
  pipe.ampMatch.m_bPickSns = 0;
  pipe.ampMatch.ccgCmpSelect(4);
  pipe.autoConfirm = 1;
  // The order matters: the inverse side first takes its electrodes from the forward data, the
  // window is checked before the matrices are set up for it, and the last call finds the trial
  // that the loop reads as mdTrial.
  ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  ASSERT_EQ(pipe.checkdata4srcscan(1), 1);
  ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
  ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
  ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
  ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  std::vector<double> out(21);
  for (int64_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    int64_t peak = -1;
    // Starts below 0 so that a fit of 0 per cent still sets a peak.
    double best = -1.0;
    for (int64_t v = 0; v < 27; ++v) {
      // For each voxel the data matrix is filled first, the moment is fitted to it next, and the
      // match then compares the fitted field with the data. Entry 2 of the 21 values is the
      // goodness of fit in per cent.
      ASSERT_EQ(pipe._61aGetTimSnsMtx4SrcTrlSlc(v, pipe.mdTrial, 0), 1);
      ASSERT_EQ(pipe._62GetMom4LfdTimData(v, 0, row), 1);
      int64_t count = 21;
      ASSERT_GT(pipe._81GetMatchCgcMn4BmeaBcmp(v, 0, row, row, count, out.data()), 0);
      if (out[2] > best) {
        best = out[2];
        peak = v;
      }
    }
    EXPECT_EQ(peak, source);
    EXPECT_NEAR(best, 100.0, 1e-8);
  }
}
