// Localisation of simulated spectra against the truth and against MNE's DICS, on MNE's sphere
// lead fields of 72 CTF gradiometers (scripts/make_spectral_scan_goldens.py).
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The fixture folder is the inverse fixtures'; this one lives beside these tests.
const char* const kFixture = "../../../scan_pipelines/meg_basic_process_spectrum/tests/data/spectral_scan";
constexpr double kStepMm = 14.0;

struct Geometry {
  explicit Geometry(const inversefixture::Fixture& fx) {
    const std::vector<int64_t> shape = fx.shape("leadfields");
    V = shape[0];
    S = shape[1];
    lf = fx.values("leadfields");
    pos = fx.values("source_pos");
  }
  double distanceMm(int64_t a, int64_t b) const {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += (pos[3 * a + k] - pos[3 * b + k]) * (pos[3 * a + k] - pos[3 * b + k]);
    return std::sqrt(d) * 1000.0;
  }
  void forward(CMDataForwardqv& fwd) const {
    CGrid3D grid;
    grid.width = V;
    grid.height = grid.depth = 1;
    grid.step = 14.0;
    grid.endX = grid.step * V;
    grid.endY = grid.endZ = grid.step;
    ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(S)];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = S;
    fwd.numSns = S;
    ASSERT_EQ(fwd.initVoxSnsLfx(V, S, 3), 1);
    for (int64_t v = 0; v < V; ++v)
      for (int64_t j = 0; j < S; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = lf[(v * S + j) * 3 + k];
      }
  }
  int64_t V = 0, S = 0;
  const double* lf = nullptr;
  const double* pos = nullptr;
};

// The epochs of one case become the time points of a trial's active spectrogram.
void trialFrom(CMDTrialqv& trial, const double* re, const double* im, int64_t E, int64_t F, int64_t S) {
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(S)), 1);
  for (int64_t j = 0; j < S; ++j) {
    CSpctmChnlqv* s = trial.getChannel(static_cast<int>(j))->getSpctmChnl(true, 0);
    s->m_timePt = E;
    s->m_freqPt = F;
    for (int plane = 0; plane < 4; ++plane) {
      delete[] s->m_pSpctm[plane];
      s->m_pSpctm[plane] = CSpctmChnl::newPlane(E, F, false);
      for (int64_t e = 0; e < E; ++e)
        for (int64_t f = 0; f < F; ++f) {
          const double x = re[(e * F + f) * S + j], y = im[(e * F + f) * S + j];
          const double v[4] = {x, y, std::hypot(x, y), std::atan2(y, x)};
          s->m_pSpctm[plane][e * F + f] = v[plane];
        }
    }
  }
  CSpctmTrialqv* sp = trial.getSpctmTrial(true, 0);
  sp->m_timePt = E;
  sp->m_freqPt = F;
}

// The voxel of largest fit (slot 2) averaged over the time slices of a scan of frequency bin
// `bin`; the image's bits in `bits`.
int64_t scanPeak(const Geometry& g, CMDTrialqv& trial, int64_t E, int64_t bin, int threads,
                 std::vector<double>* bits = nullptr) {
  CMDataForwardqv fwd;
  g.forward(fwd);
  CMDataTimeInverseqv inv;
  CMEGSpctmSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &fwd;
  p.invData = &inv;
  p.inverse.m_nInvType = CMInverse::kSvd;  // sphere lead fields have rank 2
  p.patternFit.ccgCmpSelect(4);
  p.activeSelect[1] = E - 1;
  p.activeSelect[3] = p.activeSelect[4] = bin;
  p.srcTimeSlices = E;
  if (!p.checkMEGDataSpctmSelect4srcScan() || !p.fwdVoxSnsLf2InvsVoxSnsLf() || !p._06aInitSrcSnsLfGrd4MomBcm() ||
      !p._06bCheckSetTrlSpctmData4MomBcm(&trial, 0, true))
    return -1;
  std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(-1, -1));
  if (image == nullptr || !p.scanTrialSpectra(&trial, 0, image.get(), threads)) return -1;
  const double* v = image->getTimeVoxelPt();
  if (bits != nullptr) bits->assign(v, v + g.V * 21 * E);
  int64_t peak = 0;
  double best = -1e300;
  for (int64_t x = 0; x < g.V; ++x) {
    double mean = 0;
    for (int64_t e = 0; e < E; ++e) mean += v[(e * g.V + x) * 21 + 2];
    if (mean > best) {
      best = mean;
      peak = x;
    }
  }
  return peak;
}

}  // namespace

// Ten placements at bin SNR 3 (6 epochs): the peak is the source in at least 9, and within one
// grid step in all.
TEST(MEGSpctmSrcPrcsMne, PlacementsAtSnrThreeAreFound) {
  inversefixture::Fixture fx(kFixture);
  ASSERT_TRUE(fx.ok()) << fx.error();
  const Geometry g(fx);
  const std::vector<int64_t> shape = fx.shape("placement_re");  // placements x epochs x 1 x sensors
  ASSERT_EQ(shape.size(), 4u);
  const int64_t E = shape[1], per = E * shape[3];
  const double* truth = fx.values("placement_sources");
  int exact = 0;
  for (int64_t i = 0; i < shape[0]; ++i) {
    CMDTrialqv trial;
    trialFrom(trial, fx.values("placement_re") + i * per, fx.values("placement_im") + i * per, E, 1, g.S);
    const int64_t source = static_cast<int64_t>(truth[i]);
    const int64_t peak = scanPeak(g, trial, E, 0, 4);
    ASSERT_GE(peak, 0);
    EXPECT_LE(g.distanceMm(peak, source), kStepMm + 1e-6) << "placement " << i;
    exact += peak == source ? 1 : 0;
  }
  EXPECT_GE(exact, 9);
  RecordProperty("exact_placements", exact);
}

// Two sources at two frequency bins (30 epochs, per-epoch bin SNR 1): each bin peaks within
// 18 mm of its own source and within two grid steps of MNE's DICS peak; 1 and 8 threads give
// the same bits.
TEST(MEGSpctmSrcPrcsMne, TwoSourcesAgreeWithDics) {
  inversefixture::Fixture fx(kFixture);
  ASSERT_TRUE(fx.ok()) << fx.error();
  const Geometry g(fx);
  const std::vector<int64_t> shape = fx.shape("two_re");  // epochs x 2 bins x sensors
  const int64_t E = shape[0];
  CMDTrialqv trial;
  trialFrom(trial, fx.values("two_re"), fx.values("two_im"), E, 2, g.S);
  const double* truth = fx.values("two_truth");
  const double* dics = fx.values("dics_peak");
  for (int64_t bin = 0; bin < 2; ++bin) {
    SCOPED_TRACE(testing::Message() << "bin " << bin);
    std::vector<double> one, eight;
    const int64_t peak = scanPeak(g, trial, E, bin, 1, &one);
    ASSERT_GE(peak, 0);
    EXPECT_LE(g.distanceMm(peak, static_cast<int64_t>(truth[bin])), 18.0);
    EXPECT_LE(g.distanceMm(peak, static_cast<int64_t>(dics[bin])), 2 * kStepMm + 1e-6);
    EXPECT_EQ(scanPeak(g, trial, E, bin, 8, &eight), peak);
    EXPECT_TRUE(one == eight) << "1 and 8 threads differ";
    RecordProperty(bin == 0 ? "error_mm_bin0" : "error_mm_bin1",
                   std::to_string(g.distanceMm(peak, static_cast<int64_t>(truth[bin]))));
  }
}
