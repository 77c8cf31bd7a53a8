// The spectral channel-by-channel pipeline on MNE's sphere lead fields of 72 CTF gradiometers
// (ctf75): pair choice, windows, the fits of cross spectra and of pair spectra, and the
// computed-field pick against scripts/make_cxc_scan_goldens.py, the pair fillers and the set-up
// checks.
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/solver_core/basic/SrcSnsBcm.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/Json.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include "source/solver_core/spectrum/MDataSpctm.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <complex>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

const testsupport::json::Value& goldens() {
  static testsupport::json::Value root;
  static bool loaded = false;
  if (!loaded) {
    std::ifstream in(std::string(SORAVEX_CXC_DATA_DIR) + "/cxc_scan_goldens.json");
    std::stringstream text;
    text << in.rdbuf();
    loaded = testsupport::json::parse(text.str(), root);
  }
  return root;
}

struct Ctf {
  inversefixture::Fixture fx{"ctf75"};
  CMDataForwardqv fwd;
  int64_t V = 0, S = 0;
  const double* lf = nullptr;
  double L(int64_t v, int64_t j, int k) const { return lf[(v * S + j) * 3 + k]; }

  bool make() {
    if (!fx.ok()) return false;
    const std::vector<int64_t> shape = fx.shape("leadfields");
    V = shape[0];
    S = shape[1];
    lf = fx.values("leadfields");
    CGrid3D grid;
    grid.width = V;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * V;
    grid.endY = grid.endZ = grid.step;
    if (!fwd.initFwdPosGrd(&grid)) return false;
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(S)];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = S;
    fwd.numSns = S;
    if (!fwd.initVoxSnsLfx(V, S, 3)) return false;
    for (int64_t v = 0; v < V; ++v)
      for (int64_t j = 0; j < S; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = j;
        r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = L(v, j, k);
      }
    return true;
  }
};

// The trial's class-0 cross spectra: T x F records per sensor pair, value(a, b) at frequency
// point 1 scaled by 1, at the others by 0.2 and 0.1, times 1 + t; their derived values the
// magnitudes.
void crossSpectra(CMDTrialqv& trial, int64_t S, int64_t T, const std::function<std::complex<double>(int64_t, int64_t)>& value) {
  CMEGSpctmCCDataFaceqv* face = trial.getTrlSpctmCCDataFace(1);
  ASSERT_NE(face, nullptr);
  CSpctmTrlCCDataqv* d = face->checkInitSpctmCxCData4Class(0, S, S, T, 3, true, 1, 1, nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  const double scale[3] = {0.2, 1.0, 0.1};
  for (int64_t a = 0; a < S; ++a)
    for (int64_t b = 0; b < S; ++b) {
      CSpctmChnChnDataqv* r = d->getSnsActCC(a, b);
      r->firstChannel = a;
      r->secondChannel = b;
      const std::complex<double> x = value(a, b);
      for (int64_t t = 0; t < T; ++t)
        for (int f = 0; f < 3; ++f) {
          r->spctmR[t][f] = scale[f] * (1.0 + t) * x.real();
          r->spctmI[t][f] = scale[f] * (1.0 + t) * x.imag();
        }
      r->computeMagnitude();
    }
}

// The trial's S channels with unit factors `units` and their active spectra, T x 3 points of
// value(c) / units[c] scaled as the cross spectra are: real, imaginary and magnitude planes.
void channelSpectra(CMDTrialqv& trial, int64_t S, int64_t T, const std::vector<double>& units,
                    const std::function<std::complex<double>(int64_t)>& value) {
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(S)), 1);
  const double scale[3] = {0.2, 1.0, 0.1};
  for (int64_t c = 0; c < S; ++c) {
    trial.getChannel(static_cast<int>(c))->setUnit(units[static_cast<size_t>(c)], CString("T"));
    CSpctmChnlqv* sp = trial.getChannel(static_cast<int>(c))->getSpctmChnl(true, 0);
    ASSERT_NE(sp, nullptr);
    sp->m_timePt = T;
    sp->m_freqPt = 3;
    const std::complex<double> x = value(c) / units[static_cast<size_t>(c)];
    for (int plane = 0; plane < 3; ++plane) {
      delete[] sp->m_pSpctm[plane];
      sp->m_pSpctm[plane] = CSpctmChnl::newPlane(T, 3, false);
      for (int64_t t = 0; t < T; ++t)
        for (int f = 0; f < 3; ++f) {
          const std::complex<double> z = scale[f] * (1.0 + t) * x;
          sp->m_pSpctm[plane][t * 3 + f] = plane == 0 ? z.real() : plane == 1 ? z.imag() : std::abs(z);
        }
    }
  }
  CSpctmTrialqv* spectrogram = trial.getSpctmTrial(true, 0);
  spectrogram->m_timePt = T;
  spectrogram->m_freqPt = 3;
}

double residualFit(const CSpctmCube& d, const CSpctmCube& c, int64_t t, int64_t f) {
  double r = 0, dd = 0;
  for (int64_t k = 0; k < d.S; ++k) {
    const double e = d.v[(t * d.F + f) * d.S + k] - c.v[(t * c.F + f) * c.S + k];
    r += e * e;
    dd += d.v[(t * d.F + f) * d.S + k] * d.v[(t * d.F + f) * d.S + k];
  }
  return 1 - r / dd;
}

}  // namespace

// A pair list holds the N strongest pairs, then the M largest of each component (in that
// order, repeats allowed); beam kinds above 5 and codes without operator fail.
TEST(MEGSpctmCxCSrcPrcs, PairListsByStrengthAndComponent) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  struct Case {
    int code, beamKind;
    int64_t N, M;
    int ok;
  };
  const Case cases[] = {{2, 0, 30, 0, 1}, {8, 3, 0, 2, 1}, {9, 1, 5, 3, 1}, {0, 0, 30, 0, 0}, {6, 0, 30, 0, 0}, {2, 6, 30, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " kind " << c.beamKind);
    CMEGSpctmCxCSrcPrcsqv p;
    p.fwdData = &ctf.fwd;
    p.cxcOperator = c.code;
    p.beamKind = c.beamKind;
    p.beamNormal = c.N;
    p.beamVector = c.M;
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0) << "no inverse data";
    ASSERT_NE(p.getInvSpctm(true), nullptr);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(p.beamKind, 2);
    std::vector<CCxcPairRec> all;
    ASSERT_EQ(p.cmpLfdCxcSelect(&ctf.fwd.getVoxSnsLfx()[9], all), 1);
    std::vector<int64_t> want = cxc::strongest(all, c.N);
    for (int64_t k = 0; k < 3 && c.M > 0; ++k)
      for (int64_t i : cxc::largestComponent(all, k, c.M)) want.push_back(i);
    int64_t n = 0;
    const CCxcPair* pairs = p.pairsOf(9, n);
    ASSERT_EQ(n, static_cast<int64_t>(want.size()));
    for (int64_t i = 0; i < n; ++i) {
      EXPECT_EQ(pairs[i].a * ctf.S + pairs[i].b, want[static_cast<size_t>(i)]);
      EXPECT_EQ(pairs[i].kind, all[static_cast<size_t>(want[static_cast<size_t>(i)])].kind);
    }
    if (c.code == 8) EXPECT_EQ(pairs[0].kind, cxc::kCovariance);
    if (c.code == 9) EXPECT_EQ(pairs[0].kind, cxc::kCorrelation);
  }
  // A voxel whose pairs cannot be formed ends the loop: beam kind 2 is set already, and the
  // voxels before it keep their lists.
  CMEGSpctmCxCSrcPrcsqv p;
  p.fwdData = &ctf.fwd;
  p.cxcOperator = 2;
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  p.getInvSpctm(false)->m_nBeamMode = 1;
  p.getInvSpctm(false)->m_nNormalSns = 30;
  p.getInvSpctm(false)->m_nVectorSns = 0;
  CFISrcSnsLf& broken = ctf.fwd.getVoxSnsLfx()[4];
  const int64_t components = broken.numLf;
  broken.numLf = 4;  // more moment components than a pair operator takes
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  broken.numLf = components;
  EXPECT_EQ(p.beamKind, 2);
  EXPECT_EQ(p.getInvSpctm(false)->m_nBeamMode, 2);
  EXPECT_EQ(p.pairVoxels(), 4);
  int64_t n = 0;
  EXPECT_NE(p.pairsOf(3, n), nullptr);
  EXPECT_EQ(n, 30);
}

// The spectral pipeline's named operators are its family's: code 0's and code 6's have no
// operator, the product operators mark their pairs with kinds 8 and 9.
TEST(MEGSpctmCxCSrcPrcs, NamedOperatorsOfTheSpectralFamily) {
  CFISrcSnsLf sensors;
  ASSERT_EQ(sensors.initSnsLfx(3, 2), 1);
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 2; ++k) sensors.snsLf[j].lf[k] = 1.0 + j + 0.5 * k;
  std::vector<CCxcPairRec> out;
  EXPECT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsLfdCxC_SubAddCov(&sensors, out), 0);
  EXPECT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsLfdCxC_TimAll(&sensors, out), 0);
  ASSERT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsLfdCxC_Crlx(&sensors, out), 1);
  ASSERT_EQ(out.size(), 9u);
  EXPECT_EQ(out[5].kind, cxc::kCorrelation);
  EXPECT_DOUBLE_EQ(out[5].lf[1], (1.0 + 1 + 0.5) * (1.0 + 2 + 0.5)) << "pair (1, 2): the product";
  ASSERT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsLfdCxC_AddSub0D(&sensors, out), 1);
  EXPECT_EQ(out[3].kind, cxc::kSum) << "pair (1, 0)";
  EXPECT_EQ(out[4].kind, cxc::kDifference) << "pair (1, 1)";
  EXPECT_EQ(out[4].lf[0], 0.0);
}

// The cross-spectral density of a source with a complex moment: real parts fitted by a
// symmetric, imaginary parts by an antisymmetric source density, magnitudes through the complex
// fit; every voxel's fit as NumPy's, the peak on the source with a perfect fit at f0.
TEST(MEGSpctmCxCSrcPrcs, CrossSpectraPeakOnTheSourceAsNumPyFits) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const auto& g = goldens()["spectral"];
  ASSERT_EQ(g.kind, testsupport::json::Value::Object);
  const int64_t src = static_cast<int64_t>(g["source"].number);
  std::complex<double> q[3];
  for (int k = 0; k < 3; ++k) q[k] = {g["mr"][k].number, g["mi"][k].number};
  CMDTrialqv trial;
  crossSpectra(trial, ctf.S, 2, [&](int64_t a, int64_t b) {
    std::complex<double> xa = 0, xb = 0;
    for (int k = 0; k < 3; ++k) {
      xa += ctf.L(src, a, k) * q[k];
      xb += ctf.L(src, b, k) * q[k];
    }
    return xa * std::conj(xb);
  });
  const char* fits[3] = {"fit_re", "fit_im", "fit_mag"};
  for (const int kind : {CMEGSpctmCxCSrcPrcsqv::kReal, CMEGSpctmCxCSrcPrcsqv::kImag, CMEGSpctmCxCSrcPrcsqv::kDerived}) {
    SCOPED_TRACE(kind);
    CMEGSpctmCxCSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &ctf.fwd;
    p.cxcOperator = 8;
    p.beamNormal = static_cast<int64_t>(g["normal"].number);
    p.beamVector = static_cast<int64_t>(g["vector"].number);
    p.valueKind = kind;
    p.normTrlSpctm = 0;
    p.timeSelect[0] = 1;
    p.timeSelect[1] = 1;
    p.freqSelect[0] = 0;
    p.freqSelect[1] = 2;
    p.patternFit.ccgCmpSelect(4);
    ASSERT_NE(p.getInvSpctm(true), nullptr);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
    EXPECT_EQ(p.failedVoxels, 0);
    ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
    const int k = kind == CMEGSpctmCxCSrcPrcsqv::kDerived ? 2 : kind;
    std::vector<double> gof;
    for (int64_t v = 0; v < ctf.V; ++v) {
      SCOPED_TRACE(v);
      ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, v), 1);
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(v, 0), 1);
      EXPECT_NEAR(residualFit(p.work.measured[k], p.work.computed[k], 0, 1), g[fits[kind == 2 ? 2 : kind]][v].number, 1e-9);
      int64_t count = 21;
      double values[21];
      ASSERT_EQ(p._08eLfddPickSnsSpctmSI(v, 0, count, values), 1);
      EXPECT_EQ(count, 18);
      gof.push_back(values[2]);
      // The plain fit leaves slots 6 and 15 at 0.
      EXPECT_EQ(values[6], 0.0);
      EXPECT_EQ(values[15], 0.0);
      if (v == src) {
        EXPECT_EQ(values[7], 1.0) << "the strongest frequency point";
      }
    }
    int64_t peak = 0;
    for (int64_t v = 1; v < ctf.V; ++v)
      if (gof[v] > gof[peak]) peak = v;
    EXPECT_EQ(peak, src);
    EXPECT_NEAR(gof[src], 100.0, 1e-6);
  }
}

// The spatial filter of the lead-field picks: image type 1 scores every voxel by the spatial
// filter of its measured against its computed pair values (9 values, the count passed kept),
// peaks on the planted source with a correlation of 1, and image type 0 goes back to the fit.
TEST(MEGSpctmCxCSrcPrcs, SpatialFilterScoresTheLeadFieldPicks) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const int64_t src = 17;
  const std::complex<double> q[3] = {{3e-9, -1e-9}, {-2e-9, 4e-9}, {1e-9, 2e-9}};
  CMDTrialqv trial;
  crossSpectra(trial, ctf.S, 2, [&](int64_t a, int64_t b) {
    std::complex<double> x = 0;
    for (int k = 0; k < 3; ++k) x += (ctf.L(src, a, k) + ctf.L(src, b, k)) * q[k];
    return x;
  });
  CMEGSpctmCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.cxcOperator = 5;
  p.normTrlSpctm = 0;
  p.timeSelect[1] = 1;
  p.freqSelect[1] = 2;
  ASSERT_EQ(p.setSpctmSrcScanImgType(1), 1);
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
  ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
  std::vector<double> correlation;
  for (int64_t v = 0; v < ctf.V; ++v) {
    ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, v), 1);
    ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(v, 1), 1);
    int64_t count = 21;
    double values[21];
    std::fill(values, values + 21, -1.0);
    ASSERT_EQ(p._08eLfddPickSnsSpctmSI(v, 1, count, values), 1);
    EXPECT_EQ(count, 21);
    EXPECT_EQ(values[9], 0.0) << "cleared beyond the filter's 9 values";
    double direct[21];
    int64_t n = 21;
    ASSERT_EQ(p.lfdPickSnsSpctmSpatialFilter(v, 1, n, direct), 1);
    EXPECT_EQ(direct[0], values[0]);
    correlation.push_back(values[0]);
  }
  const int64_t peak = std::max_element(correlation.begin(), correlation.end()) - correlation.begin();
  EXPECT_EQ(peak, src);
  EXPECT_NEAR(correlation[static_cast<size_t>(src)], 1.0, 1e-9);
  // The fit again with type 0, and the fit by name whatever the type.
  int64_t count = 21;
  double values[21];
  ASSERT_EQ(p.lfdPickSnsSpctmGof(p.work.voxel, 1, count, values), 1);
  EXPECT_EQ(count, 18);
  ASSERT_EQ(p.setSpctmSrcScanImgType(0), 1);
  count = 21;
  ASSERT_EQ(p._08eLfddPickSnsSpctmSI(p.work.voxel, 1, count, values), 1);
  EXPECT_EQ(count, 18);
}

// Inverse data: made with the pipeline's counts, their counts taken by the pair lists, and a
// replacement asks before the pipeline's own go.
TEST(MEGSpctmCxCSrcPrcs, InverseDataHoldThePickCounts) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmCxCSrcPrcsqv p;
  p.fwdData = &ctf.fwd;
  p.cxcOperator = 3;
  EXPECT_EQ(p.getInvSpctm(false), nullptr);
  CMDataSpctrmInverseqv* inv = p.getInvSpctm(true);
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->m_nNormalSns, 30);
  EXPECT_EQ(inv->m_nVectorSns, 0);
  inv->m_nNormalSns = 7;
  inv->m_nVectorSns = 1;
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  int64_t n = 0;
  p.pairsOf(4, n);
  EXPECT_EQ(n, 7 + 3 * 1);
  EXPECT_EQ(inv->m_nBeamMode, 2);
  CMDataSpctrmInverseqv other;
  boxes.answer(IDNO);
  EXPECT_EQ(p.setInvSpctm(&other), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Would you like to delete the old inverse data?")});
  EXPECT_EQ(p.getInvSpctm(false), inv);
  boxes.answer(IDYES);
  EXPECT_EQ(p.setInvSpctm(&other), 1);
  EXPECT_EQ(p.getInvSpctm(true), &other);
  // Handed-over data are asked about as well, and stay the caller's.
  boxes.answer(IDYES);
  ASSERT_EQ(p.setInvSpctm(nullptr), 1);
  EXPECT_EQ(p.getInvSpctm(false), nullptr);
}

// Sums of pair spectra are linear in the complex moment: the real, imaginary and magnitude
// scans all find the source with a perfect fit.
TEST(MEGSpctmCxCSrcPrcs, PairSpectraOfSumsFindTheSource) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const int64_t src = 21;
  const std::complex<double> q[3] = {{3e-9, -1e-9}, {-2e-9, 4e-9}, {1e-9, 2e-9}};
  CMDTrialqv trial;
  crossSpectra(trial, ctf.S, 1, [&](int64_t a, int64_t b) {
    std::complex<double> x = 0;
    const double sign = b > a ? -1.0 : 1.0;  // code 2: A + B below and on the diagonal, A - B above
    for (int k = 0; k < 3; ++k) x += (ctf.L(src, a, k) + sign * ctf.L(src, b, k)) * q[k];
    return x;
  });
  // 0 real, 1 imaginary, 2 magnitude; 10 and 11 real and imaginary with derived values, which
  // also hand the magnitudes to the fit.
  for (const int kind : {0, 1, 2, 10, 11}) {
    SCOPED_TRACE(kind);
    CMEGSpctmCxCSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &ctf.fwd;
    p.withDerived = kind >= 10 ? 1 : 0;
    p.cxcOperator = 2;
    p.beamNormal = 60;
    p.valueKind = kind >= 10 ? kind - 10 : kind;
    p.freqSelect[1] = 2;
    p.patternFit.ccgCmpSelect(4);
    ASSERT_NE(p.getInvSpctm(true), nullptr);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
    ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
    int64_t peak = -1;
    double best = -1;
    for (int64_t v = 0; v < ctf.V; ++v) {
      ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, v), 1);
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(v, 0), 1);
      int64_t count = 18;
      double values[18];
      ASSERT_EQ(p.lfdPickSnsSpctmGof(v, 0, count, values), 1);
      if (values[2] > best) {
        best = values[2];
        peak = v;
      }
    }
    EXPECT_EQ(peak, src);
    EXPECT_NEAR(best, 100.0, 1e-6);
  }
}

TEST(MEGSpctmCxCSrcPrcs, WindowsSlicesAndChecks) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  CMDTrialqv trial;
  crossSpectra(trial, ctf.S, 4, [](int64_t a, int64_t b) { return std::complex<double>(a + 1.0, b); });
  struct Case {
    const char* name;
    int64_t t0, t1, f0, f1;
    int ok;
    const char* message;
  };
  const Case cases[] = {
      {"last time point", 0, 3, 0, 2, 1, ""},
      {"one past the end", 0, 4, 0, 2, 0, "The selection of spectral size is wrong!!"},
      {"frequency past the end", 0, 3, 1, 3, 0, "The selection of spectral size is wrong!!"},
      {"negative start", -1, 3, 0, 2, 0, "The selection of spectral size is wrong!!"},
  };
  CMEGSpctmCxCSrcPrcsqv p;
  EXPECT_EQ(p.cxcOperator, 2) << "the sum-sum-difference operator until the window sets its own";
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.beamNormal = 10;
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.timeSelect[0] = c.t0;
    p.timeSelect[1] = c.t1;
    p.freqSelect[0] = c.f0;
    p.freqSelect[1] = c.f1;
    p.lastMessage.Empty();
    EXPECT_EQ(p.getSpctmSelect4Work(&trial, 0), c.ok);
    EXPECT_EQ(p.lastMessage, CString(c.message));
  }
  // Slices: 12001 asks to limit to 12000 and accumulate; 0 becomes 1.
  p.srcTimeSlices = 12001;
  EXPECT_EQ(p.checkSrcSlices(), 1);
  EXPECT_EQ(p.srcTimeSlices, 12000);
  EXPECT_EQ(p.storeMode, 1);
  p.srcTimeSlices = 0;
  p.checkSrcSlices();
  EXPECT_EQ(p.srcTimeSlices, 1);
  // Image types: goodness of fit and spatial filter; type 2 is an error and stays stored.
  EXPECT_EQ(p.setSpctmSrcScanImgType(0), 1);
  p.lastMessage.Empty();
  EXPECT_EQ(p.setSpctmSrcScanImgType(1), 1);
  EXPECT_EQ(p.lastMessage, CString());
  EXPECT_EQ(p.setSpctmSrcScanImgType(2), 0);
  EXPECT_EQ(p.imageType, 2);
  EXPECT_EQ(p.lastMessage, CString("Set spectral source image type error!"));
  // Channels other than the forward sensors' and EEG spectra are refused; the trial's spectra
  // are never changed by the normalisation.
  CSpctmTrlCCDataqv* d = trial.getTrlSpctmCCDataFace(0)->getCCSpctmTrlData4Class(false, 0);
  p.timeSelect[0] = 0;
  p.timeSelect[1] = 3;
  p.freqSelect[0] = 0;
  p.freqSelect[1] = 2;
  ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
  EXPECT_EQ(d->getSnsActCC(3, 2)->spctmR[1][1], 8.0);  // (1 + t) (a + 1) at t = 1, f0
  d->getSnsActCC(5, 0)->firstChannel = 77;
  EXPECT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 0);
  EXPECT_EQ(p.lastMessage, CString("The  sensors in Forward-Inverse and the channel-cross spectral data do not match!?"));
  d->getSnsActCC(5, 0)->firstChannel = 5;
  // Every sensor kind but MEG (1): all types (0), EEG (2), MEG with EEG/ECoG (3).
  for (int kind : {0, 2, 3}) {
    d->sensorKind = kind;
    p.lastMessage.Empty();
    EXPECT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 0) << kind;
    EXPECT_EQ(p.lastMessage, CString("Only MEG sensors are currently used for creating source imaging!!"));
  }
}

// The computed-field operators combine one value per sensor as the lead-field operators combine
// lead fields, by the code's kind of each (outer, inner) pair; codes without operator fail.
TEST(MEGSpctmCxCSrcPrcs, ComputedFieldOperatorsCombineOneValuePerSensor) {
  CFISrcSnsBcm in;
  ASSERT_EQ(in.checkInitSnsBcm(3), 1);
  const double v[3] = {2.0, -3.0, 5.0};
  for (int i = 0; i < 3; ++i) {
    in.snsBcm[i].bcmp = v[i];
    in.snsBcm[i].snsId = 100 + i;
  }
  struct Case {
    int code;
    int (*op)(const CFISrcSnsBcm*, CFISrcSnsBcm*);
  };
  const Case cases[] = {{1, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_AddSub0D}, {2, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_AddSub2D},
                        {3, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_SubAll0D}, {4, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_SubAll2D},
                        {5, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_AddAll},   {7, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_AddTime},
                        {8, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_Covx},     {9, &CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_Crlx}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CFISrcSnsBcm out, viaSelect;
    ASSERT_EQ(c.op(&in, &out), 1);
    CMEGSpctmCxCSrcPrcsqv p;
    p.cxcOperator = c.code;
    ASSERT_EQ(p.cmpBmeCxcSelect(&in, &viaSelect), 1);
    ASSERT_EQ(out.numSns, 9);
    EXPECT_TRUE(out.flag);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        const CFISnsBcm& r = out.snsBcm[a * 3 + b];
        const int kind = cxc::pairKind(c.code, a, b, cxc::kSpectralFamily);
        const double want = kind == cxc::kDifference ? v[a] - v[b] : kind == cxc::kSum ? v[a] + v[b] : v[a] * v[b];
        EXPECT_EQ(r.bcmp, want) << a << "," << b;
        EXPECT_EQ(r.pairSign, kind);
        EXPECT_EQ(r.snsId, 100 + a);
        EXPECT_EQ(r.snsId2, 100 + b);
        EXPECT_EQ(r.snsIdx * 3 + r.snsIdx2, a * 3 + b);
        EXPECT_EQ(viaSelect.snsBcm[a * 3 + b].bcmp, want);
      }
  }
  // The product operators keep their own kinds; a difference above the diagonal for code 1.
  CFISrcSnsBcm out;
  ASSERT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_Covx(&in, &out), 1);
  EXPECT_EQ(out.snsBcm[1].pairSign, cxc::kCovariance);
  ASSERT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_AddSub0D(&in, &out), 1);
  EXPECT_EQ(out.snsBcm[1].bcmp, v[0] - v[1]);
  for (int code : {0, 6, 10}) EXPECT_EQ(CMEGSpctmCxCSrcPrcsqv::bmeCxcOperate(code, &in, &out), 0) << code;
  CFISrcSnsBcm none;
  EXPECT_EQ(CMEGSpctmCxCSrcPrcsqv::srcSnsBmeCxC_AddAll(&none, &out), 0);
}

// The pair lists report each voxel's progress to a shown information window; the computed-field
// pick step only sets its prefix.
TEST(MEGSpctmCxCSrcPrcs, PairListsReportEveryVoxel) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  pipelinetest::CInfoDialogStandIn dialog(29778);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString text;
  CMEGSpctmCxCSrcPrcsqv p;
  p.fwdData = &ctf.fwd;
  p.infDialog = &dialog;
  p.infText = &text;
  p.beamKind = 3;
  p.beamNormal = 4;
  EXPECT_EQ(p.fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(0, nullptr, 0), 0) << "no pair lists yet";
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  const int64_t V = ctf.fwd.getNumSrc();
  EXPECT_EQ(dialog.received(), V);
  CString last;
  last.Format("Computing source sensor grid add-sub : %I64d->%I64d", V, V - 1);
  EXPECT_EQ(dialog.title(), last);
  ASSERT_EQ(p.fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(0, nullptr, 0), 1);
  EXPECT_EQ(p.progressPrefix, CString(" Bcmp sensor grid add-sub sort has done : "));
  EXPECT_EQ(p.fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(V, nullptr, 0), 0);
  dialog.DestroyWindow();
}

// The pair fillers take each kind's own array of the cross spectra, divided by their root mean
// square: the derived values are the data's own (here phases), not the magnitudes of the
// complex parts. The variant with derived values takes them for kinds 0, 1 and 4 as well; the
// derived kind also takes both complex parts, whose fits give its moments; kind 4 answers 0
// after filling, kind 3 fills nothing; _07c takes the variant the setting chooses.
TEST(MEGSpctmCxCSrcPrcs, PairFillersTakeEachKindsOwnArrays) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  CMDTrialqv trial;
  crossSpectra(trial, ctf.S, 2, [](int64_t a, int64_t b) { return std::complex<double>(1.0 + a - 0.5 * b, 0.3 * a - b); });
  CSpctmTrlCCDataqv* d = trial.getTrlSpctmCCDataFace(0)->getCCSpctmTrlData4Class(false, 0);
  double sum = 0;
  for (int64_t a = 0; a < ctf.S; ++a)
    for (int64_t b = 0; b < ctf.S; ++b) {
      CSpctmChnChnDataqv* r = d->getSnsActCC(a, b);
      ASSERT_EQ(r->computePhase(), 2);
      for (int t = 0; t < 2; ++t)
        for (int f = 0; f < 3; ++f) sum += r->spctmR[t][f] * r->spctmR[t][f] + r->spctmI[t][f] * r->spctmI[t][f];
    }
  const double rms = std::sqrt(sum / static_cast<double>(ctf.S * ctf.S * 6));
  CMEGSpctmCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.cxcOperator = 5;
  p.beamNormal = 12;
  p.timeSelect[0] = p.timeSelect[1] = 1;
  p.freqSelect[1] = 2;
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
  ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
  const int64_t voxel = 9;
  int64_t n = 0;
  const CCxcPair* pairs = p.pairsOf(voxel, n);
  ASSERT_EQ(n, 12);
  struct Case {
    int kind;
    bool derived;
    int answer;
    bool filled[3];
  };
  const Case cases[] = {{0, false, 1, {true, false, false}}, {1, false, 1, {false, true, false}},
                        {2, false, 1, {true, true, true}},   {4, false, 0, {true, true, false}},
                        {0, true, 1, {true, false, true}},   {1, true, 1, {false, true, true}},
                        {2, true, 1, {true, true, true}},    {4, true, 0, {true, true, true}},
                        {3, false, 0, {false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.derived ? " with derived values" : ""));
    p.valueKind = c.kind;
    CSpctmCube cubes[3];
    const int answer = c.derived ? p.getSrcSnsSpctmGrdBeam2MtFrqSnsTimSP(voxel, &trial, 0, &cubes[0], &cubes[1], &cubes[2])
                                 : p.getSrcSnsSpctmGrdBeam2MtFrqSnsTimS(voxel, &trial, 0, &cubes[0], &cubes[1], &cubes[2]);
    EXPECT_EQ(answer, c.answer);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(cubes[k].empty(), !c.filled[k]);
      if (!c.filled[k]) continue;
      ASSERT_EQ(cubes[k].T * cubes[k].F * cubes[k].S, 3 * n);
      for (int64_t i = 0; i < n; ++i) {
        const CSpctmChnChnDataqv* r = d->getSnsActCC(pairs[i].a, pairs[i].b);
        double** part[3] = {r->spctmR, r->spctmI, r->spctmX};
        for (int f = 0; f < 3; ++f) EXPECT_DOUBLE_EQ(cubes[k].at(0, f, i), part[k][1][f] / rms) << i << " " << f;
      }
    }
  }
  // The derived kind's pick holds the data's phases, whose magnitudes-of-parts differ.
  p.valueKind = CMEGSpctmCxCSrcPrcsqv::kDerived;
  ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, voxel), 1);
  const CSpctmChnChnDataqv* r = d->getSnsActCC(pairs[0].a, pairs[0].b);
  EXPECT_DOUBLE_EQ(p.work.measured[2].at(0, 1, 0), std::atan2(r->spctmI[1][1], r->spctmR[1][1]) / rms);
  EXPECT_GT(std::fabs(p.work.measured[2].at(0, 1, 0) - std::hypot(r->spctmR[1][1], r->spctmI[1][1]) / rms), 1e-3);
  // Without derived values in the data the derived kind has nothing to take.
  for (int64_t a = 0; a < ctf.S; ++a)
    for (int64_t b = 0; b < ctf.S; ++b) {
      CSpctmChnChnDataqv* x = d->getSnsActCC(a, b);
      ASSERT_EQ(x->checkInitpctmSpace(x->timePt, x->freqPt, false, 1, 0), 1);
      ASSERT_EQ(x->spctmX, nullptr);
    }
  EXPECT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, voxel), 0);
}

// The computed-field pick on ctf75 as scripts/make_cxc_scan_goldens.py computes it: pair spectra
// (code 5) of one source in channel units, the trial's channel spectra of that source and 0.3 of
// another; per voxel and value kind the picked key sensors of every frequency and the fit of
// their spectra against the field, peaking on the source.
TEST(MEGSpctmCxCSrcPrcs, ComputedFieldPickScoresTheChannelSpectraAsNumPy) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const auto& g = goldens()["spectral_beam"];
  ASSERT_EQ(g.kind, testsupport::json::Value::Object);
  const int64_t sa = static_cast<int64_t>(g["sources"][0].number), sb = static_cast<int64_t>(g["sources"][1].number);
  const int64_t key = static_cast<int64_t>(g["key"].number), row = static_cast<int64_t>(g["row"].number);
  const int64_t T = static_cast<int64_t>(g["times"].number);
  const double weight = g["weight"].number;
  std::vector<double> units;
  for (int64_t c = 0; c < ctf.S; ++c) units.push_back(g["units"][static_cast<size_t>(c)].number);
  std::complex<double> qa[3], qb[3];
  for (int k = 0; k < 3; ++k) {
    qa[k] = {g["qa"][0][k].number, g["qa"][1][k].number};
    qb[k] = {g["qb"][0][k].number, g["qb"][1][k].number};
  }
  auto field = [&](int64_t v, const std::complex<double>* q, int64_t c) {
    std::complex<double> x = 0;
    for (int k = 0; k < 3; ++k) x += ctf.L(v, c, k) * q[k];
    return x;
  };
  CMDTrialqv trial;
  ASSERT_NO_FATAL_FAILURE(
      channelSpectra(trial, ctf.S, T, units, [&](int64_t c) { return field(sa, qa, c) + weight * field(sb, qb, c); }));
  crossSpectra(trial, ctf.S, T, [&](int64_t a, int64_t b) {
    return field(sa, qa, a) / units[static_cast<size_t>(a)] + field(sa, qa, b) / units[static_cast<size_t>(b)];
  });
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    const auto& want = g["kinds"][std::to_string(kind).c_str()];
    CMEGSpctmCxCSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &ctf.fwd;
    p.mdTrial = &trial;
    p.cxcOperator = 5;
    p.beamNormal = static_cast<int64_t>(g["normal"].number);
    p.beamVector = static_cast<int64_t>(g["vector"].number);
    p.valueKind = kind;
    p.timeSelect[1] = T - 1;
    p.timeSelect[2] = T;
    p.freqSelect[1] = 2;
    p.freqSelect[2] = 3;
    p.getInvSpctm(true)->m_nKeySns = key;
    p.work.beam.patternFit.ccgCmpSelect(4);
    ASSERT_NE(p.getInvSpctm(true), nullptr);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
    ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
    ASSERT_EQ(p._09aCheckInitBcmPickSns(), 1);
    EXPECT_EQ(p.work.beam.invSns, p.beamNormal + 3 * p.beamVector);
    std::vector<double> gof;
    for (int64_t v = 0; v < ctf.V; ++v) {
      SCOPED_TRACE(v);
      ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, v), 1);
      ASSERT_EQ(p._09bGetMom_AllSnsBcm(&trial, 0, v, row), 1);
      for (int f = 0; f < 3; ++f) {
        std::vector<int64_t> picked;
        for (int64_t k = 0; k < key; ++k) picked.push_back(p.work.beam.pickAt(kind, f, k));
        std::sort(picked.begin(), picked.end());
        for (int64_t k = 0; k < key; ++k)
          ASSERT_EQ(picked[static_cast<size_t>(k)], static_cast<int64_t>(want["picks"][v][f][k].number)) << f << " " << k;
      }
      int64_t count = 21;
      double values[21];
      ASSERT_EQ(p._09eBcmPickSnsSpctmSI(v, row, count, values), 1);
      EXPECT_EQ(count, 18);
      EXPECT_NEAR(values[2], want["gof"][v].number, 1e-8);
      EXPECT_NEAR(values[11], want["gof_mean"][v].number, 1e-8);
      EXPECT_NEAR(values[4], want["gof_field"][v].number, 1e-8);
      EXPECT_NEAR(values[13], want["gof_field_mean"][v].number, 1e-8);
      gof.push_back(values[2]);
    }
    EXPECT_EQ(std::max_element(gof.begin(), gof.end()) - gof.begin(), sa);
  }
}

// The computed-field pick's preparation needs the spectral inverse data's key sensors between 1
// and the forward sensors; image type 1 scores by the beam processor's spatial filter (count
// kept), the fit stays reachable by name; with derived values the picked sensors' magnitudes are
// taken too; kind 4 and a voxel not picked answer 0.
TEST(MEGSpctmCxCSrcPrcs, ComputedFieldPickSetUpAndScorers) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const int64_t src = 17, row = 1;
  const std::complex<double> q[3] = {{3e-9, -1e-9}, {-2e-9, 4e-9}, {1e-9, 2e-9}};
  auto x = [&](int64_t c) {
    std::complex<double> s = 0;
    for (int k = 0; k < 3; ++k) s += ctf.L(src, c, k) * q[k];
    return s;
  };
  CMDTrialqv trial;
  ASSERT_NO_FATAL_FAILURE(channelSpectra(trial, ctf.S, 2, std::vector<double>(static_cast<size_t>(ctf.S), 1.0), x));
  crossSpectra(trial, ctf.S, 2, [&](int64_t a, int64_t b) { return x(a) + x(b); });
  CMEGSpctmCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.cxcOperator = 5;
  p.timeSelect[1] = 1;
  p.timeSelect[2] = 2;
  p.freqSelect[1] = 2;
  p.freqSelect[2] = 3;
  p.work.beam.patternFit.ccgCmpSelect(4);
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
  ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
  CMDataSpctrmInverseqv* const held = p.invData;
  p.invData = nullptr;
  EXPECT_EQ(p._09aCheckInitBcmPickSns(), 0) << "no spectral inverse data";
  p.invData = held;
  CMDataSpctrmInverseqv* inv = p.getInvSpctm(true);
  for (const int64_t keys : {int64_t{0}, ctf.S + 1}) {
    inv->m_nKeySns = keys;
    EXPECT_EQ(p._09aCheckInitBcmPickSns(), 0) << keys;
  }
  inv->m_nKeySns = 25;
  ASSERT_EQ(p._09aCheckInitBcmPickSns(), 1);
  ASSERT_EQ(p.setSpctmSrcScanImgType(1), 1);
  ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, src), 1);
  EXPECT_EQ(p._09bGetMom_AllSnsBcm(&trial, 0, src + 1, row), 0) << "not the picked voxel";
  ASSERT_EQ(p._09bGetMom_AllSnsBcm(&trial, 0, src, row), 1);
  int64_t count = 21, direct = 21;
  double values[21], filter[21];
  ASSERT_EQ(p._09eBcmPickSnsSpctmSI(src, row, count, values), 1);
  EXPECT_EQ(count, 21);
  ASSERT_EQ(p.work.beam.bcmPickSnsBsf(row, direct, filter), 1);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(values[k], filter[k]) << k;
  EXPECT_NEAR(values[0], 1.0, 1e-9) << "the source's own field and spectra correlate fully";
  count = 21;
  ASSERT_EQ(p.bcmPickSnsSpctmGof(src, row, count, values), 1);
  EXPECT_EQ(count, 18);
  EXPECT_NEAR(values[2], 100.0, 1e-6);
  EXPECT_EQ(p.bcmPickSnsSpctmGof(src + 1, row, count, values), 0);
  // With derived values the picked sensors' magnitudes come along for the phase value.
  p.withDerived = 1;
  ASSERT_EQ(p._09aCheckInitBcmPickSns(), 1);
  ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, src), 1);
  ASSERT_EQ(p._09bGetMom_AllSnsBcm(&trial, 0, src, row), 1);
  ASSERT_FALSE(p.work.beam.work[CSpctmBcmSrcPrcs::kMeaMag].empty());
  const double magnitude = std::abs(0.2 * 2.0 * x(p.work.beam.pickAt(0, 0, 0)));
  EXPECT_NEAR(p.work.beam.work[CSpctmBcmSrcPrcs::kMeaMag].at(row, 0, 0) * p.work.beam.scale->at(0), magnitude,
              1e-12 * magnitude);
  p.valueKind = CMEGSpctmCxCSrcPrcsqv::kRealImag;
  EXPECT_EQ(p._09bGetMom_AllSnsBcm(&trial, 0, src, row), 0);
}

// Covariance pairs (code 8) of a source of fixed orientation: the moment of their real part is
// the source's amplitude along it, seen in units of the root of the pairs' root mean square, so
// the picked sensors' magnitudes, taken in the same units, fit the computed field wholly at the
// source.
TEST(MEGSpctmCxCSrcPrcs, CovarianceMomentsMeetTheChannelSpectraInTheirUnits) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const int64_t src = 21, row = 1;
  const std::complex<double> s(3e-9, -4e-9);
  const double u[3] = {0.6, -0.8, 0.0};
  auto x = [&](int64_t c) {
    double l = 0;
    for (int k = 0; k < 3; ++k) l += ctf.L(src, c, k) * u[k];
    return l * s;
  };
  CMDTrialqv trial;
  ASSERT_NO_FATAL_FAILURE(channelSpectra(trial, ctf.S, 2, std::vector<double>(static_cast<size_t>(ctf.S), 1.0), x));
  crossSpectra(trial, ctf.S, 2, [&](int64_t a, int64_t b) { return x(a) * std::conj(x(b)); });
  // Products of two spectra scale with the square of the spectra's scale.
  CSpctmTrlCCDataqv* d = trial.getTrlSpctmCCDataFace(0)->getCCSpctmTrlData4Class(false, 0);
  const double scale[3] = {0.2, 1.0, 0.1};
  for (int64_t a = 0; a < ctf.S; ++a)
    for (int64_t b = 0; b < ctf.S; ++b)
      for (int t = 0; t < 2; ++t)
        for (int f = 0; f < 3; ++f) {
          d->getSnsActCC(a, b)->spctmR[t][f] *= scale[f] * (1.0 + t);
          d->getSnsActCC(a, b)->spctmI[t][f] *= scale[f] * (1.0 + t);
        }
  CMEGSpctmCxCSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.cxcOperator = 8;
  p.beamNormal = 40;
  p.beamVector = 5;
  p.valueKind = CMEGSpctmCxCSrcPrcsqv::kDerived;
  p.timeSelect[1] = 1;
  p.timeSelect[2] = 2;
  p.freqSelect[1] = 2;
  p.freqSelect[2] = 3;
  p.getInvSpctm(true)->m_nKeySns = 20;
  p.work.beam.patternFit.ccgCmpSelect(4);
  ASSERT_NE(p.getInvSpctm(true), nullptr);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
  ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
  ASSERT_EQ(p._09aCheckInitBcmPickSns(), 1);
  ASSERT_EQ(p._07cPickSrcSnsTrlSpctmCCData4MomBcm(&trial, 0, src), 1);
  ASSERT_EQ(p._09bGetMom_AllSnsBcm(&trial, 0, src, row), 1);
  EXPECT_GT(std::fabs(p.work.beam.scale->at(0) - 1.0), 0.5) << "the pairs' root mean square is not 1";
  int64_t count = 18;
  double values[18];
  ASSERT_EQ(p._09eBcmPickSnsSpctmSI(src, row, count, values), 1);
  EXPECT_NEAR(values[2], 100.0, 1e-6);
  EXPECT_NEAR(values[11], 100.0, 1e-6);
}

// An image given to a trial is focused over all its slices: slice 1 holds the largest value.
TEST(MEGSpctmCxCSrcPrcs, ImagesGivenToATrialAreFocusedOverAllSlices) {
  constexpr int64_t V = 8;
  auto* image = new CVolumSourcImagqv;
  double* data = new double[2 * V]();
  for (int64_t v = 0; v < V; ++v) data[v] = 1.0;
  data[V + 3] = 5.0;
  ASSERT_EQ(image->setSamTimVxlData(2, V, 1, 1, 1, data), 1);
  CVolumSourcImagqv all = *image, current = *image;
  all.autoFocusAllSlices();
  current.autoFocusCurrentSlice();
  ASSERT_NE(all.showHigh[0], current.showHigh[0]) << "the fixture tells the two apart";
  CMEGSpctmCxCSrcPrcsqv p;
  CMDTrialqv trial;
  ASSERT_EQ(p.addNewFnctVlum2Trial(image, &trial, CString("SpctmCxc")), 1);
  EXPECT_EQ(image->showHigh[0], all.showHigh[0]);
}
