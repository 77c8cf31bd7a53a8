// A pipeline wired to MNE's lead fields (scripts/make_inverse_fixture.py, "eeg58"): a dataset
// of one trial whose channels carry the fixture's fields as samples, and forward data whose
// voxels (a 292 x 1 x 1 grid in the fixture's order) hold the fixture's lead fields, so the
// scan runs from the sensor selection on without a forward model.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "platform/testsupport/TestSupport.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scantest {

// Forward data of nVox voxels on an nVox x 1 x 1 grid, nSns sensors (channel j = sensor j)
// and lf(v, j, k) as the lead fields.
template <class Lf>
inline void makeForward(CMDataForwardqv& fwd, int64_t nVox, int64_t nSns, int64_t nLf, Lf lf) {
  CGrid3D grid;
  grid.width = nVox;
  grid.height = grid.depth = 1;
  grid.step = 10.0;
  grid.endX = grid.step * nVox;
  grid.endY = grid.endZ = grid.step;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  fwd.fwChnl = new CForwardChnlqv;
  fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(nSns)];
  fwd.fwChnl->numChnl = fwd.fwChnl->numMea = nSns;
  fwd.numSns = nSns;
  ASSERT_EQ(fwd.initVoxSnsLfx(nVox, nSns, nLf), 1);
  for (int64_t v = 0; v < nVox; ++v) {
    for (int64_t j = 0; j < nSns; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = j;
      r.snsID = j;
      for (int64_t k = 0; k < nLf; ++k) r.lf[k] = lf(v, j, k);
    }
  }
}

// A dataset of `trials` trials, channels x samples, sample t of channel j = value(trial, j, t).
// Several trials need a folder: the dataset keeps one trial in memory and the others in files.
template <class Value>
inline void makeData(CMEGDataqv& data, int trials, int channels, int64_t samples, Value value,
                     const testsupport::TempDir* folder = nullptr) {
  ASSERT_EQ(data.initMEGData(trials, channels, samples), 1);
  data.setSessionName(CString("S1"));
  if (folder != nullptr) {
    CStringArray paths;
    for (int i = 0; i < trials; ++i) paths.Add(folder->file("trial" + std::to_string(i) + ".trl"));
    ASSERT_EQ(data.setTrialFilePaths(paths), 1);
  }
  for (int i = 0; i < trials; ++i) {
    CMDTrialqv* trial = data.getTrialqv(i);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = i;
    trial->setTrialIdentity(id);
    for (int j = 0; j < channels; ++j) {
      double* x = trial->getChannel(j)->getDataWave();
      ASSERT_NE(x, nullptr);
      for (int64_t t = 0; t < samples; ++t) x[t] = value(i, j, t);
    }
  }
}

// The pipeline on the eeg58 fixture: all sensors, the SVD operator, the amplitude matcher on
// all sensors with the goodness of fit third; window 0 covers the three fixture samples.
struct Eeg58Scan {
  inversefixture::Fixture eeg{"eeg58"};
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGVolumLocalqvTimeqv pipe;
  int64_t nSns = 0, nVox = 0;

  // trials > 1 needs a folder for the trials the dataset keeps in files; every trial carries the
  // same samples.
  void build(const char* fields = "clean_fields", int trials = 1, const testsupport::TempDir* folder = nullptr) {
    ASSERT_TRUE(eeg.ok()) << eeg.error();
    const std::vector<int64_t> gain = eeg.shape("gain");
    nSns = gain[0];
    nVox = gain[1] / 3;
    const double* g = eeg.values("gain");
    const int64_t cols = gain[1];
    makeForward(fwd, nVox, nSns, 3, [&](int64_t v, int64_t j, int64_t k) { return g[j * cols + 3 * v + k]; });
    const double* b = eeg.values(fields);
    makeData(data, trials, static_cast<int>(nSns), 3, [&](int, int j, int64_t t) { return b[t * nSns + j]; }, folder);
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    ASSERT_NE(pipe.getInvTime(true), nullptr);
    pipe.timInvData->m_nBeamMode = 0;
    pipe.inverse.m_nInvType = CMInverse::kSvd;
    pipe.windowOn[0] = 1;
    pipe.windowStart[0] = 0;
    pipe.windowEnd[0] = 2;
    pipe.matchType = 1;
    pipe.ampMatch.m_bPickSns = 0;
    pipe.ampMatch.ccgCmpSelect(4);
    pipe.autoConfirm = 1;
    ASSERT_EQ(pipe.checkSamSettings(), 1);
  }

  // The set-up of a scan after the forward layer.
  void setUp() {
    ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(pipe.checkdata4srcscan(1), 1);
    ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
    ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
    ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
    ASSERT_EQ(pipe.updateMEGData(), 1);
    ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  }

  // Every voxel and row of window 0 into a new image, as a scan engine stores them.
  std::unique_ptr<CVolumSourcImagqv> scan() {
    std::unique_ptr<CVolumSourcImagqv> image(pipe._91getSam4Default(-1, -1));
    if (!image) return image;
    const int64_t p = image->getDataPts4Voxel(), perSlice = p * image->getSizeWHD();
    std::vector<double> out(static_cast<size_t>(p));
    for (int64_t v = 0; v < pipe.timInvData->getNumVxl(); ++v) {
      if (!pipe._61aGetTimSnsMtx4SrcTrlSlc(v, pipe.mdTrial, 0)) return nullptr;
      for (int64_t r = 0; r < pipe.windowSize[0]; ++r) {
        if (!pipe._62GetMom4LfdTimData(v, 0, r)) return nullptr;
        int64_t count = p;
        if (pipe._81GetMatchCgcMn4BmeaBcmp(v, 0, pipe.windowStart[0] + r, r, count, out.data()) <= 0) return nullptr;
        std::copy(out.begin(), out.begin() + count, image->getTimeVoxelPt() + r * perSlice + v * p);
      }
    }
    return image;
  }
};

}  // namespace scantest
