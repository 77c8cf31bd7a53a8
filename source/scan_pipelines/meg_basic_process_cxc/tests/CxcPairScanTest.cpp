// The pair scan of the channel-by-channel pipeline on MNE's sphere lead fields of 72 CTF
// gradiometers (ctf75): operators, pair choice, moments of difference data, source covariances
// of product data, against scripts/make_cxc_scan_goldens.py.
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/Json.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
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

// Forward data of the fixture's sources on a row grid; sensor j is channel j.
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

// A trial whose class-0 pair data are value(a, b) for every ordered sensor pair, one time row.
void pairTrial(CMDTrialqv& trial, int64_t S, int code, const std::function<double(int64_t, int64_t)>& value) {
  CSnsCohFaceqv* face = trial.getCoherenceFaceqvTime(true);
  CSnsCohDataqv* d = face->checkInitSnsCoh4Class(static_cast<int>(S), 1, 0, true);
  d->operatorIndex = code;
  d->chnlTypeID = 1;
  d->goodChannelOnly = 1;
  for (int64_t a = 0; a < S; ++a)
    for (int64_t b = 0; b < S; ++b) {
      CWavChnlChnlDataqv& cell = d->matrices[a][b];
      cell.rowChannel = a;
      cell.colChannel = b;
      cell.data[0] = value(a, b);
    }
}

}  // namespace

TEST(CxcPairScan, OperatorsAgreeWithNumPy) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const auto& ops = goldens()["operators"];
  ASSERT_EQ(ops.kind, testsupport::json::Value::Object);
  CFISrcSnsLf four;
  ASSERT_EQ(four.initSnsLfx(4, 3), 1);
  for (int j = 0; j < 4; ++j) {
    four.snsLf[j].chnlID = 100 + j;
    for (int k = 0; k < 3; ++k) four.snsLf[j].lf[k] = ctf.L(5, j, k);
  }
  CMEGCxcSrcPrcsqv p;
  std::vector<CCxcPairRec> out;
  for (int code = 0; code <= 10; ++code) {
    SCOPED_TRACE(code);
    p.cxcOperator = code;
    const auto& want = ops[std::to_string(code)];
    if (want.kind == testsupport::json::Value::Null) {
      EXPECT_EQ(p.cmpLfdCxcSelect(&four, out), 0);
      continue;
    }
    ASSERT_EQ(p.cmpLfdCxcSelect(&four, out), 1);
    ASSERT_EQ(out.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(out[i].posA, static_cast<int64_t>(i / 4));
      EXPECT_EQ(out[i].posB, static_cast<int64_t>(i % 4));
      EXPECT_EQ(out[i].idB, 100 + static_cast<int64_t>(i % 4));
      EXPECT_EQ(out[i].kind, static_cast<int>(want[i]["kind"].number));
      for (int k = 0; k < 3; ++k) {
        const double w = want[i]["lf"][k].number;
        EXPECT_NEAR(out[i].lf[k], w, 1e-12 * std::fabs(w) + 1e-300);
      }
    }
  }
  // The spectral family: no difference-sum-product operator, products of kinds 8 and 9.
  EXPECT_EQ(cxc::pairKind(0, 1, 0, cxc::kSpectralFamily), -1);
  EXPECT_EQ(cxc::pairKind(8, 1, 0, cxc::kSpectralFamily), cxc::kCovariance);
  EXPECT_EQ(cxc::pairKind(9, 0, 1, cxc::kSpectralFamily), cxc::kCorrelation);
}

// Each named operator of the table is the operator of its code, for the wave pipeline's family
// and the spectral pipeline's: the same records as cmpLfdCxcSelect with that code, and 0 where
// the family has none (code 6 in both, code 0 in the spectral one).
TEST(CxcPairScan, NamedOperatorsAreTheirCodes) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const CFISrcSnsLf& sensors = ctf.fwd.getVoxSnsLfx()[3];
  using Op = int (*)(const CFISrcSnsLf*, std::vector<CCxcPairRec>&);
  using W = CCxcLfdOperators<cxc::kWaveFamily>;
  using Sp = CCxcLfdOperators<cxc::kSpectralFamily>;
  const Op wave[10] = {&W::srcSnsLfdCxC_SubAddCov, &W::srcSnsLfdCxC_AddSub0D, &W::srcSnsLfdCxC_AddSub2D,
                       &W::srcSnsLfdCxC_SubAll0D,  &W::srcSnsLfdCxC_SubAll2D, &W::srcSnsLfdCxC_AddAll,
                       &W::srcSnsLfdCxC_TimAll,    &W::srcSnsLfdCxC_AddTime,  &W::srcSnsLfdCxC_Covx,
                       &W::srcSnsLfdCxC_Crlx};
  const Op spectral[10] = {&Sp::srcSnsLfdCxC_SubAddCov, &Sp::srcSnsLfdCxC_AddSub0D, &Sp::srcSnsLfdCxC_AddSub2D,
                           &Sp::srcSnsLfdCxC_SubAll0D,  &Sp::srcSnsLfdCxC_SubAll2D, &Sp::srcSnsLfdCxC_AddAll,
                           &Sp::srcSnsLfdCxC_TimAll,    &Sp::srcSnsLfdCxC_AddTime,  &Sp::srcSnsLfdCxC_Covx,
                           &Sp::srcSnsLfdCxC_Crlx};
  // The pipelines hold them as their own.
  EXPECT_EQ(wave[3], static_cast<Op>(&CMEGCxcSrcPrcsqv::srcSnsLfdCxC_SubAll0D));
  for (int code = 0; code < 10; ++code) {
    SCOPED_TRACE(code);
    for (const int family : {cxc::kWaveFamily, cxc::kSpectralFamily}) {
      std::vector<CCxcPairRec> byName, byCode;
      const int got = (family == cxc::kWaveFamily ? wave : spectral)[code](&sensors, byName);
      const int want = cxc::operateAll(code, family, sensors, byCode);
      const bool none = code == 6 || (code == 0 && family == cxc::kSpectralFamily);
      EXPECT_EQ(got, none ? 0 : 1) << family;
      EXPECT_EQ(want, got) << family;
      if (!got) continue;
      ASSERT_EQ(byName.size(), static_cast<size_t>(ctf.S * ctf.S));
      for (size_t i = 0; i < byName.size(); i += 97) {
        EXPECT_EQ(byName[i].kind, byCode[i].kind);
        EXPECT_EQ(byName[i].lf[2], byCode[i].lf[2]);
      }
    }
  }
}

TEST(CxcPairScan, BeamCountsAndPairChoice) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  CMDTrialqv opOne;  // pair data of operator 1
  pairTrial(opOne, ctf.S, 1, [](int64_t, int64_t) { return 0.0; });
  struct Case {
    const char* name;
    int sortThenOperate;
    int64_t normal, vector;
    int ok;
    const char* message;
  };
  const Case cases[] = {
      {"7 beams", 0, 7, 0, 0, "Please double check the number of sensors for source (8 ~ 3000)?"},
      {"3001 beams", 0, 3001, 0, 0, "Please double check the number of sensors for source (8 ~ 3000)?"},
      {"8 beams", 0, 8, 0, 1, ""},
      {"61 beams ask", 0, 61, 0, 1, "Too many number of sensors (>3600) for source scan may need a lot of memory, continue?"},
      {"vector beams", 0, 2, 2, 1, ""},  // 2 + 3 x 2 = 8
      {"more sensors than there are", 1, 73, 0, 0, "Number of sensor-beam is out of range?!"},
      {"sort and operate", 1, 10, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &ctf.fwd;
    p.snsCohFace = opOne.getCoherenceFaceqvTime(false);
    p.sortThenOperate = c.sortThenOperate;
    p.beamNormal = c.normal;
    p.beamVector = c.vector;
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), c.ok);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    if (!c.ok) {
      EXPECT_EQ(p.pairVoxels(), 0);
      continue;
    }
    const int64_t B = p.beamCount();
    ASSERT_EQ(p.pairVoxels(), ctf.V);
    int64_t n = 0;
    const CCxcPair* pairs = p.pairsOf(7, n);
    ASSERT_EQ(n, std::min(B * B, ctf.S * ctf.S));
    if (c.sortThenOperate) {
      // All pairs of the B strongest sensors, in their order.
      const std::vector<int64_t> best = cxc::strongestSensors(ctf.fwd.getVoxSnsLfx()[7], B);
      for (int64_t i = 0; i < n; ++i) {
        EXPECT_EQ(pairs[i].a, best[static_cast<size_t>(i / B)]);
        EXPECT_EQ(pairs[i].b, best[static_cast<size_t>(i % B)]);
      }
    } else {
      // The strongest of all S x S pairs, strongest first.
      std::vector<CCxcPairRec> all;
      ASSERT_EQ(p.cmpLfdCxcSelect(&ctf.fwd.getVoxSnsLfx()[7], all), 1);
      double last = INFINITY;
      for (int64_t i = 0; i < n; ++i) {
        const CCxcPairRec& r = all[static_cast<size_t>(pairs[i].a * ctf.S + pairs[i].b)];
        EXPECT_LE(r.strength, last);
        last = r.strength;
        EXPECT_EQ(pairs[i].kind, r.kind);
      }
      int64_t above = 0;
      for (const CCxcPairRec& r : all) above += r.strength > last ? 1 : 0;
      EXPECT_LE(above, n);
    }
  }
  {
    // A voxel whose pairs cannot be formed ends the loop: the voxels before it keep their lists.
    CMEGCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &ctf.fwd;
    p.snsCohFace = opOne.getCoherenceFaceqvTime(false);
    p.beamNormal = 8;
    CFISrcSnsLf& broken = ctf.fwd.getVoxSnsLfx()[3];
    const int64_t components = broken.numLf;
    broken.numLf = 4;  // more moment components than a pair operator takes
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
    broken.numLf = components;
    EXPECT_EQ(p.pairVoxels(), 3);
    int64_t n = 0;
    EXPECT_NE(p.pairsOf(2, n), nullptr);
    EXPECT_EQ(n, 64);
  }
  // The memory of the pair lists is estimated before anything is made.
  CMEGCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.snsCohFace = opOne.getCoherenceFaceqvTime(false);
  p.beamNormal = 3000;
  srcscan::setMemoryLimitForTests(1e6);
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  srcscan::setMemoryLimitForTests(0);
  EXPECT_NE(p.lastMessage.toUtf8().find("Not enough memory for the voxels' sensor-pair lists"), std::string::npos);
}

// A dipole at source 21 through the difference operator: every voxel's minimum-norm moment and
// fit as NumPy's lstsq gives them; the source's moment is the dipole's to 1e-9.
// Pair data of stored samples, whose unit sizes differ by channel, are fitted with each channel's
// lead field divided by its unit size: the moment comes out exactly; without the scales it does not.
TEST(CxcPairScan, StoredUnitsScaleEachChannelsLeadFieldInThePairs) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const double factors[4] = {2.0, -0.5, 4.0, 1.0};
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 4, 2), 1);
  CMDTrialqv* trial = data.getTrialqv(0);
  for (int c = 0; c < 4; ++c) trial->getChannel(c)->setUnit(factors[c], CString("femtotesla"));
  const std::vector<double> scale = cxc::storedUnitScales(trial);
  EXPECT_EQ(scale, (std::vector<double>{0.5, 2.0, 0.25, 1.0}));
  EXPECT_TRUE(cxc::storedUnitScales(nullptr).empty());

  CFISrcSnsLf four;
  ASSERT_EQ(four.initSnsLfx(4, 3), 1);
  for (int j = 0; j < 4; ++j) {
    four.snsLf[j].chnlID = j;
    for (int k = 0; k < 3; ++k) four.snsLf[j].lf[k] = ctf.L(5, j, k);
  }
  const double m[3] = {1e-8, -2e-8, 0.5e-8};
  std::vector<CCxcPair> pairs;
  std::vector<double> stored;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (a == b) continue;
      pairs.push_back({a, b, cxc::kDifference});
      double v = 0;
      for (int k = 0; k < 3; ++k) v += (ctf.L(5, a, k) / std::fabs(factors[a]) - ctf.L(5, b, k) / std::fabs(factors[b])) * m[k];
      stored.push_back(v);
    }
  const auto residual = [&](const std::vector<double>* scales, double moment[3]) {
    CCxcVoxelFit fit;
    EXPECT_EQ(fit.prepare(four, pairs.data(), static_cast<int64_t>(pairs.size()), false, scales), 1);
    std::vector<double> computed(stored.size());
    double cov[6];
    fit.solve(stored.data(), computed.data(), moment, cov);
    double r = 0, d = 0;
    for (size_t i = 0; i < stored.size(); ++i) r += std::pow(stored[i] - computed[i], 2), d += stored[i] * stored[i];
    return r / d;
  };
  double scaled[3], plain[3];
  EXPECT_LT(residual(&scale, scaled), 1e-20);
  // The fit returns the moment in the lead fields' tangential plane: its field is the planted one.
  double field = 0, planted = 0;
  for (int j = 0; j < 4; ++j) {
    double f = 0, g = 0;
    for (int k = 0; k < 3; ++k) f += ctf.L(5, j, k) * scaled[k], g += ctf.L(5, j, k) * m[k];
    field += (f - g) * (f - g);
    planted += g * g;
  }
  EXPECT_LT(field / planted, 1e-18);
  EXPECT_GT(residual(nullptr, plain), 1e-4);
  // The pair choice ranks the scaled pairs.
  std::vector<CCxcPairRec> all;
  ASSERT_EQ(cxc::operateAll(3, cxc::kWaveFamily, four, all, &scale), 1);
  for (int k = 0; k < 3; ++k)
    EXPECT_DOUBLE_EQ(all[0 * 4 + 1].lf[k], ctf.L(5, 0, k) * 0.5 - ctf.L(5, 1, k) * 2.0);
}

TEST(CxcPairScan, DifferenceDataGiveTheMoment) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  const auto& g = goldens()["difference"];
  const int64_t src = static_cast<int64_t>(g["source"].number);
  double m[3];
  for (int k = 0; k < 3; ++k) m[k] = g["moment"][k].number;
  CMDTrialqv trial;
  pairTrial(trial, ctf.S, 3, [&](int64_t a, int64_t b) {
    double s = 0;
    for (int k = 0; k < 3; ++k) s += (ctf.L(src, a, k) - ctf.L(src, b, k)) * m[k];
    return s;
  });
  CMEGCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.sortThenOperate = 1;
  p.beamNormal = static_cast<int64_t>(g["sensors"].number);
  p.activeStart = p.activeEnd = 0;
  p.normalizeCxc = 0;
  p.snsCohFace = trial.getCoherenceFaceqvTime(false);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.cxcOperator, 3);
  ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
  EXPECT_EQ(p.failedVoxels, 0);
  ASSERT_EQ(p._07bCheckSetTrlCxcData4MomBcm(&trial, 0, true), 1);
  int64_t peak = -1;
  double best = -1;
  for (int64_t v = 0; v < ctf.V; ++v) {
    SCOPED_TRACE(v);
    ASSERT_EQ(p._07cPickSrcSnsTrlCxcData4MomBcm(&trial, 0, v), 1);
    ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(v, 0), 1);
    const std::vector<double>& d = p.work.measured;
    const std::vector<double>& c = p.work.computed;
    double r = 0, dd = 0;
    for (size_t i = 0; i < d.size(); ++i) {
      r += (d[i] - c[i]) * (d[i] - c[i]);
      dd += d[i] * d[i];
    }
    const double fit = 1 - r / dd;
    EXPECT_NEAR(fit, g["fits"][v].number, 1e-9);
    double norm = 0;
    for (int k = 0; k < 3; ++k) norm += g["moments"][v][k].number * g["moments"][v][k].number;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.work.moments[k], g["moments"][v][k].number, 1e-9 * std::sqrt(norm));
    // The matcher's values and their count, nothing after them.
    int64_t count = 9;
    double values[9] = {0, 0, 0, 0, 0, 0, -7, -7, -7};
    ASSERT_EQ(p._08eLfddPickSnsSpctmSI(v, 0, count, values), 1);
    EXPECT_EQ(count, CSrcSnsAmpMatch::kResults);
    for (int k = CSrcSnsAmpMatch::kResults; k < 9; ++k) EXPECT_EQ(values[k], -7.0);
    if (fit > best) {
      best = fit;
      peak = v;
    }
  }
  EXPECT_EQ(peak, src);
  EXPECT_NEAR(best, 1.0, 1e-9);
  ASSERT_EQ(p._07cPickSrcSnsTrlCxcData4MomBcm(&trial, 0, src), 1);
  ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(src, 0), 1);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.work.moments[k], m[k], 1e-9 * 1e-8);
}

// Products are quadratic in the moment: the source covariance solved linearly from them is the
// planted one (a rotating dipole's, rank 2) to 1e-9, and the scan peaks on the source. With two
// coupled sources the two best voxels are the sources; every fit and covariance is NumPy's.
TEST(CxcPairScan, ProductDataGiveTheSourceCovariance) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  for (const char* name : {"covariance", "coupled"}) {
    SCOPED_TRACE(name);
    const auto& g = goldens()[name];
    const bool single = std::string(name) == "covariance";
    std::vector<double> C(static_cast<size_t>(ctf.S * ctf.S), 0.0);
    if (single) {
      const int64_t src = static_cast<int64_t>(g["source"].number);
      for (int64_t a = 0; a < ctf.S; ++a)
        for (int64_t b = 0; b < ctf.S; ++b)
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
              C[a * ctf.S + b] += ctf.L(src, a, i) * g["Q"][i * 3 + j].number * ctf.L(src, b, j);
    } else {
      const int64_t s[2] = {static_cast<int64_t>(g["sources"][0].number), static_cast<int64_t>(g["sources"][1].number)};
      for (int64_t a = 0; a < ctf.S; ++a)
        for (int64_t b = 0; b < ctf.S; ++b)
          for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
              C[a * ctf.S + b] += ctf.L(s[i / 3], a, i % 3) * g["sigma"][i * 6 + j].number * ctf.L(s[j / 3], b, j % 3);
    }
    CMDTrialqv trial;
    pairTrial(trial, ctf.S, 8, [&](int64_t a, int64_t b) { return C[a * ctf.S + b]; });
    CMEGCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.fwdData = &ctf.fwd;
    p.sortThenOperate = 1;
    p.beamNormal = static_cast<int64_t>(g["sensors"].number);
    p.activeStart = p.activeEnd = 0;
    p.normalizeCxc = 0;
    p.snsCohFace = trial.getCoherenceFaceqvTime(false);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07aInitSrcSnsLfGrd4MomBcm(), 1);
    ASSERT_EQ(p._07bCheckSetTrlCxcData4MomBcm(&trial, 0, true), 1);
    std::vector<double> fits;
    for (int64_t v = 0; v < ctf.V; ++v) {
      SCOPED_TRACE(v);
      ASSERT_EQ(p._07cPickSrcSnsTrlCxcData4MomBcm(&trial, 0, v), 1);
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(v, 0), 1);
      double r = 0, dd = 0;
      for (size_t i = 0; i < p.work.measured.size(); ++i) {
        const double e = p.work.measured[i] - p.work.computed[i];
        r += e * e;
        dd += p.work.measured[i] * p.work.measured[i];
      }
      fits.push_back(1 - r / dd);
      EXPECT_NEAR(fits.back(), g["fits"][v].number, 1e-9);
      double scale = 0;
      for (int k = 0; k < 3; ++k) scale = std::max(scale, std::fabs(g["covariances"][v][k].number));
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(p.work.covariances[k], g["covariances"][v][k].number, 1e-9 * scale);
    }
    std::vector<int64_t> order(fits.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int64_t>(i);
    std::sort(order.begin(), order.end(), [&](int64_t x, int64_t y) { return fits[x] > fits[y]; });
    if (single) {
      const int64_t src = static_cast<int64_t>(g["source"].number);
      EXPECT_EQ(order[0], src);
      EXPECT_NEAR(fits[src], 1.0, 1e-9);
      // The planted covariance lies in the tangential plane: recovered entry by entry.
      ASSERT_EQ(p._07cPickSrcSnsTrlCxcData4MomBcm(&trial, 0, src), 1);
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(src, 0), 1);
      const int slot[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
      double scale = 0;
      for (int k = 0; k < 9; ++k) scale = std::max(scale, std::fabs(g["Q"][k].number));
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(p.work.covariances[slot[i][j]], g["Q"][i * 3 + j].number, 1e-9 * scale);
    } else {
      const int64_t s0 = static_cast<int64_t>(g["sources"][0].number), s1 = static_cast<int64_t>(g["sources"][1].number);
      EXPECT_TRUE((order[0] == s0 && order[1] == s1) || (order[0] == s1 && order[1] == s0));
    }
  }
}

// Set-up checks: EEG pair data are refused, channels that differ from the forward sensors or
// data of another operator are refused with the message; key-sensor matching switches off when
// the squared key count reaches the pairs; the trial's data are never changed by the
// normalisation.
TEST(CxcPairScan, TrialChecks) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  CMEGCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.sortThenOperate = 1;
  p.beamNormal = 8;
  // Without the trial's pair data the operator is unknown: no pair lists.
  EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(p.pairVoxels(), 0);
  CMDTrialqv opOne;
  pairTrial(opOne, ctf.S, 1, [](int64_t, int64_t) { return 0.0; });
  p.snsCohFace = opOne.getCoherenceFaceqvTime(false);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  struct Case {
    const char* name;
    std::function<void(CSnsCohDataqv&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"matching", [](CSnsCohDataqv&) {}, ""},
      {"EEG", [](CSnsCohDataqv& d) { d.chnlTypeID = 2; }, "Only MEG sensors are currently used for creating source imaging!!"},
      {"all types", [](CSnsCohDataqv& d) { d.chnlTypeID = 0; }, "Only MEG sensors are currently used for creating source imaging!!"},
      {"MEG with EEG/ECoG", [](CSnsCohDataqv& d) { d.chnlTypeID = 3; },
       "Only MEG sensors are currently used for creating source imaging!!"},
      {"other channel", [](CSnsCohDataqv& d) { d.matrices[3][0].rowChannel = 99; },
       "The  sensors in Forward-Inverse and the channel-cross data do not match!?"},
      {"other operator", [](CSnsCohDataqv& d) { d.operatorIndex = 5; },
       "The  sensors in Forward-Inverse and the channel-cross data do not match!?"},
      {"all channels, forward of good ones", [](CSnsCohDataqv& d) { d.goodChannelOnly = 0; },
       "The  sensors in Forward-Inverse and the channel-cross data do not match!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv trial;
    pairTrial(trial, ctf.S, 1, [](int64_t a, int64_t b) { return 2.0 * a - b; });
    c.change(*trial.getCoherenceFaceqvTime(false)->cohData[0]);
    p.lastMessage.Empty();
    const int ok = p._07bCheckSetTrlCxcData4MomBcm(&trial, 0, true);
    EXPECT_EQ(ok, std::string(c.message).empty() ? 1 : 0);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    EXPECT_EQ(trial.getCoherenceFaceqvTime(false)->cohData[0]->matrices[5][2].data[0], 8.0);
  }
  // The matcher takes the inverse settings' total sensors, the key count as it is and the
  // squared key count as its match size.
  ASSERT_NE(p.getInvData(true), nullptr);
  p.getInvData(false)->m_nTotalSns = 44;
  p.keySensorMatch = 1;
  p.keySensors = 7;  // 49 < 64 pairs
  EXPECT_EQ(p.checkPatternMatchParam(), 1);
  EXPECT_EQ(p.patternMatch.m_nSns, 44);
  EXPECT_EQ(p.patternMatch.m_nKeySns, 7);
  EXPECT_EQ(p.patternMatch.m_nKeySelect, 49);
  EXPECT_EQ(p.patternMatch.m_bPickSns, 1);
  p.keySensors = 8;  // 64 >= 64 pairs
  EXPECT_EQ(p.checkPatternMatchParam(), 0);
  EXPECT_EQ(p.keySensorMatch, 0);
  EXPECT_EQ(p.patternMatch.m_nKeySelect, 64);
  EXPECT_EQ(p.checkPatternMatchParam(), 1);
}

// Trial selection: a one-trial dataset scans mode 0; mode 1 takes the first trial with pair
// data (passing over virtual ones and, while a summary trial is held, the selected one); mode 2
// the first mark naming such a trial inside the dataset; another mode is refused. The
// dataset's current trial stays.
TEST(CxcPairScan, FirstTrialOfTheSelection) {
  struct Case {
    const char* name;
    int mode;
    std::vector<int> withData;  // trials holding pair data
    std::vector<int> marks;     // trials of the marks
    bool holdSummary;
    int ok, index;
    const char* message;
  };
  const Case cases[] = {
      {"all trials", 1, {2, 3}, {}, false, 1, 2, ""},
      {"selected trial passed over", 1, {1, 3}, {}, true, 1, 3, ""},
      {"no trial with data", 1, {}, {}, false, 0, -1, ""},
      {"marks", 2, {0, 1, 2, 3}, {-1, 7, 1, 2}, true, 1, 2, ""},
      {"marks outside", 2, {0, 1, 2, 3}, {-1, 9}, false, 0, -1, ""},
      {"unknown mode", 4, {0}, {}, false, 0, -1, "Selected trial-trigger error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(4, 3, 8), 1);
    for (int t : c.withData) data.getMDTrial(t)->getCoherenceFaceqvTime(true);
    CMarkerData marker;
    for (int t : c.marks) marker.addClassifyTrial(t, 0, 1, 1, 1000.0, 0.0);
    CMDTrialqv summary;
    CMEGCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.trialSelectMode = c.mode;
    p.markerData = &marker;
    p.selectedTrial = 1;
    if (c.holdSummary) p.sumTrial = &summary;
    EXPECT_EQ(p.findFirstTrl4SrcScan(&data, nullptr), c.ok);
    if (c.ok) EXPECT_EQ(p.trialIndex, c.index);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  }
  CMEGDataqv one;
  ASSERT_EQ(one.initMEGData(1, 3, 8), 1);
  CMEGCxcSrcPrcsqv p;
  p.trialSelectMode = 1;
  one.getMDTrial(0)->getCoherenceFaceqvTime(true);
  EXPECT_EQ(p.findFirstTrl4SrcScan(&one, nullptr), 1);
  EXPECT_EQ(p.trialSelectMode, 0);
  {
    // With a dataset list the current trial is taken from the list's current dataset.
    CArrayMEDataSetqv sets;
    auto* first = new CMEGDataqv;
    auto* second = new CMEGDataqv;
    ASSERT_EQ(first->initMEGData(1, 3, 8), 1);
    ASSERT_EQ(second->initMEGData(1, 3, 8), 1);
    first->getMDTrial(0)->getCoherenceFaceqvTime(true);
    second->getMDTrial(0)->getCoherenceFaceqvTime(true);
    ASSERT_GE(sets.addNewData(first), 0);
    ASSERT_GE(sets.addNewData(second), 0);
    ASSERT_EQ(sets.setCurrentSession(0), 1);
    CMEGCxcSrcPrcsqv q;
    EXPECT_EQ(q.findFirstTrl4SrcScan(&sets, nullptr, nullptr), 0) << "no dataset yet";
    ASSERT_EQ(q.findFirstTrl4SrcScan(&sets, second, nullptr), 1);
    EXPECT_EQ(q.megData, first) << "the list's current dataset";
    ASSERT_EQ(sets.setCurrentSession(1), 1);
    ASSERT_EQ(q.updateMegSnsCxcData(), 1);
    EXPECT_EQ(q.megData, second) << "a change of the current dataset is seen";
    EXPECT_EQ(q.mdTrial, second->getMDTrial(0));
  }
  // Store modes: real time needs slices equal to the points, accumulation fewer.
  p.activeCount = 10;
  p.stepValue = 10;
  EXPECT_EQ(p.checkSrcImgStoreParam(-1), 1);
  p.storeMode = 1;
  EXPECT_EQ(p.checkSrcImgStoreParam(-1), 0);
  EXPECT_EQ(p.checkSrcImgStoreParam(4), 1);
  p.storeMode = 2;
  EXPECT_EQ(p.checkSrcImgStoreParam(4), 0) << "only real time and accumulation store";
  p.storeMode = 3;
  EXPECT_EQ(p.checkSrcImgStoreParam(4), 0);
  // The settings text, line by line.
  EXPECT_EQ(p.getSettingInfo(),
            CString("Normal SrcSnsLfd for Inv:1 \nSource scan:0 1 \nMulti Trail 1 results:0 sum:1\nMtx Inv type(MM:0 MN:0\n"
                    "SVD type:0\n"));
}

TEST(CxcPairScan, SmallServices) {
  struct Case {
    int64_t limit, perVoxel, n;
  };
  // The edge stays within the scan roots' bound of 1000000 whatever the limit.
  const Case cases[] = {{1000, 1, 9}, {1001, 1, 10}, {5, 10, 1}, {8 * 27 + 1, 8, 3}, {0, 0, 1},
                        {std::numeric_limits<int64_t>::max(), 1, 1000000}};
  for (const Case& c : cases)
    EXPECT_EQ(CMEGCxcSrcPrcsqv::findMaxSrcCubeSize4SnsLf(c.limit, c.perVoxel), c.n) << c.limit << " " << c.perVoxel;
  CMEGCxcSrcPrcsqv p, q;
  int64_t f = -1, n = -1, k = -1;
  EXPECT_EQ(p.getSnsLfd4SA(f, n, k), 0);
  EXPECT_EQ(p.setCxcSrcScanImgType(3), 1);
  EXPECT_EQ(p.setCxcSrcScanImgType(-1), 1);
  EXPECT_EQ(p.imageType, 3);
  // Defaults of the windows and the accumulation count.
  EXPECT_EQ(p.activeEnd, 0);
  EXPECT_EQ(p.controlEnd, 0);
  EXPECT_EQ(p.scanStep, 1200);
  p.cxcOperator = 8;
  p.beamNormal = 12;
  p.storeMode = 2;
  CArrayMEDataSetqv sets;
  p.dataSets = &sets;
  p.goodSensorsOnly = 0;
  p.referenceSensors = 1;
  EXPECT_EQ(q.setParams(nullptr), 0);
  ASSERT_EQ(q.setParams(&p), 1);
  EXPECT_EQ(q.dataSets, &sets);
  EXPECT_EQ(q.goodSensorsOnly, 0);
  EXPECT_EQ(q.referenceSensors, 1);
  p.dataSets = q.dataSets = nullptr;
  EXPECT_EQ(q.cxcOperator, 8);
  EXPECT_EQ(q.beamNormal, 12);
  EXPECT_EQ(q.storeMode, 2);
  // The copy shares the other's template image and parent window; each is deleted once.
  CWnd* parent = reinterpret_cast<CWnd*>(&p);
  p.parentWnd = parent;
  ASSERT_NE(q.getSamSettings(true), nullptr);
  ASSERT_NE(p.getSamSettings(true), nullptr);
  ASSERT_EQ(q.setParams(&p), 1);
  EXPECT_EQ(q.parentWnd, parent);
  EXPECT_EQ(q.samSettings, p.samSettings);
}

// The default image with slices -1: the slice setting, in real time equal to the active points,
// accumulated fewer; any other store mode makes none.
TEST(CxcPairScan, DefaultImageFollowsTheStoreMode) {
  CMEGCxcSrcPrcsqv p;
  CMDataForwardqv* fwd = p.getFwd(true);
  ASSERT_NE(fwd, nullptr);
  ASSERT_EQ(p.resetSamSettings(), 1);
  ASSERT_EQ(srcscan::initForwardGrid<CGrid3D>(fwd, p.samSettings), 1);
  p.activeCount = 10;
  struct Case {
    int64_t storeMode, slices;
    int64_t made;  // slices of the image, 0 for none
  };
  for (const Case c : {Case{0, 10, 10}, Case{0, 4, 0}, Case{1, 4, 4}, Case{1, 10, 0}, Case{2, 4, 0}, Case{3, 4, 0}}) {
    p.storeMode = c.storeMode;
    p.stepValue = c.slices;
    std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(1, -1));
    EXPECT_EQ(image ? image->getTimeSliceTotal() : 0, c.made) << c.storeMode << " " << c.slices;
  }
  // Sequence mode still makes its images with the slice count given.
  p.storeMode = 2;
  std::unique_ptr<CVolumSourcImagqv> sequence(p._91getSam4Default(1, 4));
  ASSERT_TRUE(sequence);
  EXPECT_EQ(sequence->getTimeSliceTotal(), 4);
}

// Pair data whose matrices were released after the check (setChnlRowCol keeps only the totals):
// normalising and picking them answer 0 instead of reading the missing rows.
TEST(CxcPairScan, PairDataWithoutMatricesAreRefusedAfterTheCheck) {
  Ctf ctf;
  ASSERT_TRUE(ctf.make()) << ctf.fx.error();
  CMEGCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.fwdData = &ctf.fwd;
  p.sortThenOperate = 1;
  p.beamNormal = 8;
  CMDTrialqv trial;
  pairTrial(trial, ctf.S, 1, [](int64_t a, int64_t b) { return 2.0 * a - b; });
  p.snsCohFace = trial.getCoherenceFaceqvTime(false);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p._07bCheckSetTrlCxcData4MomBcm(&trial, 0, true), 1);
  ASSERT_EQ(p.normTrlChnlCxc(&trial, 0), 1);
  CSnsCohDataqv& d = *trial.getCoherenceFaceqvTime(false)->cohData[0];
  ASSERT_EQ(d.setChnlRowCol(ctf.S, ctf.S), 1);
  ASSERT_EQ(d.matrices, nullptr);
  EXPECT_EQ(d.rowTotal, ctf.S);
  EXPECT_EQ(p.normTrlChnlCxc(&trial, 0), 0);
  CCxcVoxelWork work;
  for (int64_t v = 0; v < p.pairVoxels(); ++v) EXPECT_EQ(p.pickVoxel(work, 0, v), 0) << v;
}

// A result image is a copy of the template image with its own zeroed samples, and an image given
// to a trial is focused over all its slices.
TEST(CxcPairScan, ResultImagesCopyTheTemplateAndFocusAllSlices) {
  CMEGCxcSrcPrcsqv p;
  CMDataForwardqv* fwd = p.getFwd(true);
  ASSERT_NE(fwd, nullptr);
  ASSERT_EQ(p.resetSamSettings(), 1);
  ASSERT_EQ(srcscan::initForwardGrid<CGrid3D>(fwd, p.samSettings), 1);
  p.samSettings->notes = CString("template note");
  p.activeCount = 10;
  p.storeMode = 2;
  std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(1, 2));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->notes, CString("template note"));
  EXPECT_NE(image->getTimeVoxelPt(), p.samSettings->getTimeVoxelPt());
  const int64_t V = image->getSizeWHD();
  ASSERT_GT(V, 1);
  double* values = image->getTimeVoxelPt();
  for (int64_t i = 0; i < 2 * V; ++i) EXPECT_EQ(values[i], 0.0) << i;
  for (int64_t v = 0; v < V; ++v) values[v] = 1.0;  // slice 0
  values[V + 1] = 5.0;                                  // slice 1
  CVolumSourcImagqv all = *image, current = *image;
  all.autoFocusAllSlices();
  current.autoFocusCurrentSlice();
  ASSERT_NE(all.showHigh[0], current.showHigh[0]) << "the fixture tells the two apart";
  CMDTrialqv trial;
  CVolumSourcImagqv* given = image.release();
  ASSERT_EQ(p.addNewFnctVlum2Trial(given, &trial, CString("Cxc")), 1);
  EXPECT_EQ(given->showHigh[0], all.showHigh[0]);
}
