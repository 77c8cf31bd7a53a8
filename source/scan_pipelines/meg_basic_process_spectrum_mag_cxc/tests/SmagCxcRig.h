// The noise-free two-source recording of scripts/make_spectrum_mag_cxc_goldens.py as forward
// data (40 voxels on a 40 x 1 x 1 grid, 72 CTF gradiometers, MNE sphere lead fields) and a trial.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "source/solver_core/fixture/InverseFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace smagcxc {

constexpr double kRate = 600.0;
constexpr double kCycles = 3.0;
constexpr int64_t kBegin = 10, kEnd = 189;
constexpr int64_t kSources[2] = {12, 21};

inline const inversefixture::Fixture& fixture() {
  static const inversefixture::Fixture f("../../../scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/smagcxc");
  return f;
}

struct Rig {
  int64_t V = 0, S = 0, N = 0;
  CMDataForwardqv fwd;
  CMDTrialqv trial;
  std::vector<double> freqs;

  // Lead fields of the fixture; the trial holds `data` (S x N) or the fixture's recording.
  explicit Rig(const std::vector<double>* data = nullptr) {
    const inversefixture::Fixture& f = fixture();
    EXPECT_TRUE(f.ok()) << f.error();
    if (!f.ok()) return;
    V = f.shape("leadfields")[0];
    S = f.shape("leadfields")[1];
    N = f.shape("data")[1];
    const double* lf = f.values("leadfields");
    CGrid3D grid;
    grid.width = V;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * V;
    grid.endY = grid.endZ = grid.step;
    EXPECT_EQ(fwd.initFwdPosGrd(&grid), 1);
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(S)];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = S;
    fwd.numSns = S;
    EXPECT_EQ(fwd.initVoxSnsLfx(V, S, 3), 1);
    for (int64_t v = 0; v < V; ++v)
      for (int64_t j = 0; j < S; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = j;
        r.snsID = j;
        for (int64_t k = 0; k < 3; ++k) r.lf[k] = lf[(v * S + j) * 3 + k];
      }
    const double* x = data != nullptr ? data->data() : f.values("data");
    EXPECT_EQ(trial.allocateChannels(static_cast<int>(S)), 1);
    for (int64_t j = 0; j < S; ++j) {
      double* samples = new double[static_cast<size_t>(N)];
      std::memcpy(samples, x + j * N, sizeof(double) * static_cast<size_t>(N));
      trial.getChannel(static_cast<int>(j))->setSizeData(N, samples);
    }
    const double* fr = f.values("freqs");
    freqs.assign(fr, fr + f.shape("freqs")[0]);
  }

  // The wavelet kernel of the fixture: its frequencies (a linear grid) and cycles, the border
  // holding the lowest band's kernel.
  tfsetup::Morlet morlet() const {
    return {freqs.front(), freqs.back(), static_cast<int64_t>(freqs.size()), kCycles, true};
  }

  // A pipeline on this rig, window 0 over the fixture's window, the wavelet analyser set up in
  // its settings window.
  void setup(CMEGSpctmMagCxCSrcPrcsqv& p) const {
    p.fwdData = const_cast<CMDataForwardqv*>(&fwd);
    p.autoConfirm = 1;
    p.ampMatch.m_bPickSns = 0;  // every picked sensor scored
    p.windows[0].active = 1;
    p.windows[0].begin = kBegin;
    p.windows[0].end = kEnd;
    EXPECT_EQ(tfsetup::setupMorlet(p, kRate, morlet()), 1);
  }
};

}  // namespace smagcxc
