// The EEG pipeline wired to MNE's eeg58 lead fields (scripts/make_inverse_fixture.py): forward
// data of the fixture's 292 voxels (a 292 x 1 x 1 grid) over its 58 electrodes (a channel set
// of 58 measuring records), and a dataset
// of one trial whose channels carry the fixture's three potentials as samples. Offsets shift
// the zero of both: lfOffset(v, k) is added to every electrode of voxel v, component k, and
// dataOffset(t) to every electrode at sample t, as another reference electrode would.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/eeg_forward_leadfield/ForwardChnlEeg.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/fixture/InverseFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace eegscan {

struct Eeg58Scan {
  inversefixture::Fixture eeg{"eeg58"};
  CMEGDataqv data;
  CMeDataForwardqv fwd;
  CEEGVolumLocalqvTimeqv pipe;
  int64_t nSns = 0, nVox = 0;

  void build(const char* fields = "clean_fields", std::function<double(int64_t, int64_t)> lfOffset = nullptr,
             std::function<double(int64_t)> dataOffset = nullptr) {
    ASSERT_TRUE(eeg.ok()) << eeg.error();
    const std::vector<int64_t> gain = eeg.shape("gain");
    nSns = gain[0];
    nVox = gain[1] / 3;
    const double* g = eeg.values("gain");
    CGrid3D grid;
    grid.width = nVox;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * nVox;
    grid.endY = grid.endZ = grid.step;
    ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
    fwd.fwChnl = new CForwardChnlEegqv;
    fwd.fwChnl->records = new CForwardC0Electrodeqv[static_cast<size_t>(nSns)];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = nSns;
    fwd.numSns = nSns;
    ASSERT_EQ(fwd.initVoxSnsLfx(nVox, nSns, 3), 1);
    for (int64_t v = 0; v < nVox; ++v) {
      for (int64_t j = 0; j < nSns; ++j) {
        CFiElectrodeLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = j;
        r.snsID = j;
        for (int64_t k = 0; k < 3; ++k) r.lf[k] = g[j * gain[1] + 3 * v + k] + (lfOffset ? lfOffset(v, k) : 0.0);
      }
    }
    const double* b = eeg.values(fields);
    ASSERT_EQ(data.initMEGData(1, static_cast<int>(nSns), 3), 1);
    data.setSessionName(CString("S1"));
    CMDTrialqv* trial = data.getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = 0;
    trial->setTrialIdentity(id);
    for (int j = 0; j < nSns; ++j) {
      double* x = trial->getChannel(j)->getDataWave();
      ASSERT_NE(x, nullptr);
      for (int64_t t = 0; t < 3; ++t) x[t] = b[t * nSns + j] + (dataOffset ? dataOffset(t) : 0.0);
    }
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
  }

  void setUp() {
    ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(pipe.checkdata4srcscan(1), 1);
    ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
    ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
    ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
    ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  }

  // The goodness of fit (per cent) of every voxel at `row` of window 0; empty on a failure.
  std::vector<double> gofAt(int64_t row) {
    std::vector<double> gof;
    std::vector<double> out(21);
    for (int64_t v = 0; v < pipe.timInvData->getNumVxl(); ++v) {
      if (!pipe._61aGetTimSnsMtx4SrcTrlSlc(v, pipe.mdTrial, 0) || !pipe._62GetMom4LfdTimData(v, 0, row)) return {};
      int64_t count = 21;
      if (pipe._81GetMatchCgcMn4BmeaBcmp(v, 0, pipe.windowStart[0] + row, row, count, out.data()) <= 0) return {};
      gof.push_back(out[2]);
    }
    return gof;
  }
};

}  // namespace eegscan
