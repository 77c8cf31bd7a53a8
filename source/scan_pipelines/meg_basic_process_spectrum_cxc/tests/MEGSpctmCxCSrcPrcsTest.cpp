// The spectral channel-by-channel pipeline on MNE's sphere lead fields of 72 CTF gradiometers
// (ctf75): pair choice, windows, the fits of cross spectra and of pair spectra against
// scripts/make_cxc_scan_goldens.py, and the set-up checks.
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/megdata/MEGDataqv.h"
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
// point 1 scaled by 1, at the others by 0.2 and 0.1.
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
    }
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
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
    EXPECT_EQ(p.failedVoxels, 0);
    ASSERT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 1);
    const int k = kind == CMEGSpctmCxCSrcPrcsqv::kDerived ? 2 : kind;
    std::vector<double> gof;
    double srcPower = 0;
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
      if (v == src) {
        EXPECT_EQ(values[7], 1.0) << "the strongest frequency point";
        srcPower = values[6];
      }
    }
    int64_t peak = 0;
    for (int64_t v = 1; v < ctf.V; ++v)
      if (gof[v] > gof[peak]) peak = v;
    EXPECT_EQ(peak, src);
    EXPECT_NEAR(gof[src], 100.0, 1e-6);
    if (kind == CMEGSpctmCxCSrcPrcsqv::kReal) {
      // The source's power |q|^2 at f0 (the trace of the real density, time point 1 scaled by 2),
      // seen through the strongest eigenvector: the largest moment power is the top eigenvalue.
      const double total = 2.0 * g["power_re"][src].number;
      EXPECT_GT(srcPower, 0.0);
      EXPECT_LE(srcPower, total * (1 + 1e-9));
    }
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
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.beamNormal = 10;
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
  d->sensorKind = 2;
  EXPECT_EQ(p._07bCheckSetTrlSpctmCCData4MomBcm(&trial, 0, true), 0);
  EXPECT_EQ(p.lastMessage, CString("Only MEG sensors are currently used for creating source imaging!!"));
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
