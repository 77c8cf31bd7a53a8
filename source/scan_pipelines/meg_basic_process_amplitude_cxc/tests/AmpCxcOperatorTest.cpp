// The lead-field operators of the amplitude CxC pipeline, every code 0 to 9, and the pairs' fits
// in both picking orders, against NumPy's computation from the operator table on a small fixture
// (scripts/make_amp_cxc_operator_goldens.py).
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "testsupport/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testsupport::json::Value;

namespace {

const Value& goldens() {
  static Value doc;
  static bool read = false;
  if (!read) {
    read = true;
    std::ifstream in(std::string(SORAVEX_AMPCXC_DATA_DIR) + "/operator_goldens.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(testsupport::json::parse(text.str(), doc)) << "operator_goldens.json";
  }
  return doc;
}

std::vector<double> numbers(const Value& v) {
  std::vector<double> out;
  for (size_t i = 0; i < v.size(); ++i) out.push_back(v[i].number);
  return out;
}

// The pipeline with its protected picks reachable.
struct Pipeline : CMEGAmpCxcSrcPrcsqv {
  using CMEGAmpCxcSrcPrcs::_41BsetSnsBeam4Invs_LfdAmpPikOpt;
  using CMEGAmpCxcSrcPrcs::_42aBsetSnsBeam4Invs_LfdCxcPikOpt;
  using CMEGAmpCxcSrcPrcs::_42bBsetSnsBeam4Invs_LfdCxcOptPik;
};

void expectClose(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-10 * std::max(1.0, std::fabs(want))) << what;
}

}  // namespace

// cmpLfdCxcSelect writes all S x S pairs of every code with the table's kinds and vectors, and
// the named operator of each code does the same; no other code has an operator.
TEST(AmpCxcOperators, EveryCodeGivesTheTablesPairs) {
  const Value& g = goldens();
  const int64_t S = static_cast<int64_t>(g["sensors"].number), C = static_cast<int64_t>(g["components"].number);
  const std::vector<double> lf = numbers(g["lf"]);
  CFISrcSnsLf sensors;
  ASSERT_EQ(sensors.initSnsLfx(S, C), 1);
  for (int64_t j = 0; j < S; ++j) {
    sensors.snsLf[j].chnlID = 10 + j;
    for (int64_t k = 0; k < C; ++k) sensors.snsLf[j].lf[k] = lf[j * C + k];
  }
  using Op = int (*)(const CFISrcSnsLf*, std::vector<CCxcPairRec>&);
  const Op named[10] = {
      &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_SubAddCov, &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_AddSub0D,
      &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_AddSub2D,  &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_SubAll0D,
      &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_SubAll2D,  &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_AddAll,
      &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_TimAll,    &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_AddTime,
      &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_Covx,      &CMEGAmpCxcSrcPrcs::srcSnsLfdCxC_Crlx};
  ASSERT_EQ(g["codes"].size(), 10u);
  for (int code = 0; code < 10; ++code) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    const Value& want = g["codes"][code]["ops"];
    std::vector<CCxcPairRec> pairs, byName;
    ASSERT_EQ(CMEGAmpCxcSrcPrcs::cmpLfdCxcSelect(code, &sensors, pairs), 1);
    ASSERT_EQ(named[code](&sensors, byName), 1);
    ASSERT_EQ(pairs.size(), want.size());
    ASSERT_EQ(byName.size(), want.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
      const CCxcPairRec& r = pairs[i];
      EXPECT_EQ(r.posA, want[i]["a"].number);
      EXPECT_EQ(r.posB, want[i]["b"].number);
      EXPECT_EQ(r.idA, 10 + r.posA);
      EXPECT_EQ(r.idB, 10 + r.posB);
      EXPECT_EQ(r.kind, want[i]["kind"].number) << "pair " << i;
      for (int64_t k = 0; k < C; ++k) expectClose(r.lf[k], want[i]["lf"][k].number, "vector");
      expectClose(r.strength, want[i]["strength"].number, "strength");
      EXPECT_EQ(byName[i].kind, r.kind);
      EXPECT_EQ(byName[i].lf[0], r.lf[0]);
    }
  }
  std::vector<CCxcPairRec> pairs;
  for (const int code : {-1, 10, 11}) EXPECT_EQ(CMEGAmpCxcSrcPrcs::cmpLfdCxcSelect(code, &sensors, pairs), 0) << code;
  EXPECT_EQ(CMEGAmpCxcSrcPrcs::cmpLfdCxcSelect(3, nullptr, pairs), 0);
}

// Every code picks into a slot in both orders, and the pair series of a trial are fitted there:
// the picks, the measured row, the moment of the linear pairs, the source covariance of the
// quadratic ones and the computed values agree with NumPy's least squares.
TEST(AmpCxcOperators, EveryCodePicksAndFitsInBothOrders) {
  const Value& g = goldens();
  const int64_t S = static_cast<int64_t>(g["sensors"].number), C = static_cast<int64_t>(g["components"].number);
  const int64_t T = static_cast<int64_t>(g["samples"].number), row = static_cast<int64_t>(g["row"].number);
  const std::vector<double> lf = numbers(g["lf"]), samples = numbers(g["trial"]);
  std::vector<int64_t> channels;
  for (int64_t j = 0; j < S; ++j) channels.push_back(j);
  auto trial = std::make_unique<CMDTrialqv>();
  ASSERT_TRUE(trial->setChnlWaveData(static_cast<int>(S), T, samples.data()));
  for (int code = 0; code < 10; ++code) {
    for (const bool operateFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "code " << code << (operateFirst ? " operate then pick" : " pick then operate"));
      const Value& want = g["codes"][code][operateFirst ? "operate_pick" : "pick_operate"];
      Pipeline p;
      p.autoConfirm = 1;
      p.normVoxLfRms = 0;
      p.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
      p.slotTotalSensors[0] = static_cast<int64_t>(g["pick"].number);
      p.slotNormalSensors[0] = static_cast<int64_t>(g["beams"].number);
      p.slotVectorSensors[0] = 0;
      p.cxcWindow = static_cast<int64_t>(g["window"].number);
      p.windows[0].begin = 0;
      p.windows[0].end = T - 1;
      ASSERT_EQ(p.setVoxelLeadFields(1, S, C, lf.data(), channels.data()), 1);
      ASSERT_EQ(operateFirst ? p._42bBsetSnsBeam4Invs_LfdCxcOptPik(code, 0) : p._42aBsetSnsBeam4Invs_LfdCxcPikOpt(code, 0),
                1);
      EXPECT_EQ(p.progressPrefix,
                CString(operateFirst ? "Leadfield Cxc operate-picking:" : "Leadfield Cxc pick-operating:"));
      EXPECT_EQ(p.shared()->slotOperator[0], code);
      const auto& picks = p.shared()->slot[0][0].picks;
      ASSERT_EQ(picks.size(), want["pairs"].size());
      for (size_t i = 0; i < picks.size(); ++i) {
        EXPECT_EQ(picks[i].a, want["pairs"][i][0].number) << i;
        EXPECT_EQ(picks[i].b, want["pairs"][i][1].number) << i;
        EXPECT_EQ(picks[i].kind, want["pairs"][i][2].number) << i;
      }
      ASSERT_EQ(p._07aInitSrcSnsLfAmpGrd4MomBcm(), 1);
      ASSERT_EQ(p._60bInitWavMtx4MomBcmp(), 1);
      ASSERT_EQ(p.prepareTrial(trial.get()), 1);
      ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 0), 1);
      EXPECT_EQ(p.validRows(), code >= 8 ? T - p.cxcWindow + 1 : T) << "running windows give m - L + 1 rows";
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, 0, row), 1);
      const double* measured = p.measuredRow(1, row);
      ASSERT_NE(measured, nullptr);
      for (size_t i = 0; i < picks.size(); ++i) expectClose(measured[i], want["measured"][i].number, "measured");
      const std::vector<double>& computed = p.lastComputed(1);
      ASSERT_EQ(computed.size(), picks.size());
      for (size_t i = 0; i < picks.size(); ++i) expectClose(computed[i], want["computed"][i].number, "computed");
      // The unknowns: the moment (when its pairs fix it), then the covariance's upper triangle.
      const std::vector<double> moment = numbers(want["moment"]), cov = numbers(want["covariance"]);
      const std::vector<double>& got = p.lastMoments(1);
      ASSERT_EQ(got.size(), moment.size() + cov.size());
      if (want["moment_unique"].flag)
        for (size_t k = 0; k < moment.size(); ++k) expectClose(got[k], moment[k], "moment");
      if (want["covariance_unique"].flag)
        for (size_t k = 0; k < cov.size(); ++k) expectClose(got[moment.size() + k], cov[k], "covariance");
    }
  }
}

// The CxC picks refuse a code without operator before anything is made, and a beam count giving
// fewer than two pairs or more sensors than there are with the message; the amplitude pick takes
// no fewer than three sensors.
TEST(AmpCxcOperators, PicksRefuseCodesAndCountsOutOfRange) {
  const Value& g = goldens();
  const int64_t S = static_cast<int64_t>(g["sensors"].number), C = static_cast<int64_t>(g["components"].number);
  const std::vector<double> lf = numbers(g["lf"]);
  const std::vector<int64_t> channels = {0, 1, 2, 3, 4, 5, 6};
  struct Case {
    const char* name;
    int step;  // 0 amplitude, 1 pick then operate, 2 operate then pick
    int code;
    int64_t count;
    int ok;
    const char* message;
  };
  const Case cases[] = {
      {"code 10", 1, 10, 4, 0, ""},
      {"code -1", 2, -1, 4, 0, ""},
      {"one sensor", 1, 3, 1, 0, "Number of sensor-beam is out of range?!"},
      {"more than the sensors", 2, 3, S + 1, 0, "Number of sensor-beam is out of range?!"},
      {"all sensors", 2, 9, S, 1, ""},
      {"amplitude one", 0, -1, 1, 0, "Number of sensor-beam is out of range?!"},
      {"amplitude two: no message, no picks", 0, -1, 2, 0, ""},
      {"amplitude three", 0, -1, 3, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipeline p;
    p.autoConfirm = 1;
    ASSERT_EQ(p.setVoxelLeadFields(1, S, C, lf.data(), channels.data()), 1);
    p.ampTotalSensors = p.slotTotalSensors[0] = p.slotNormalSensors[0] = c.count;
    p.slotVectorSensors[0] = 0;
    const int got = c.step == 0   ? p._41BsetSnsBeam4Invs_LfdAmpPikOpt()
                    : c.step == 1 ? p._42aBsetSnsBeam4Invs_LfdCxcPikOpt(c.code, 0)
                                  : p._42bBsetSnsBeam4Invs_LfdCxcOptPik(c.code, 0);
    EXPECT_EQ(got, c.ok);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    if (c.ok && c.step == 0) {
      EXPECT_EQ(p.shared()->amp[0].picks.size(), static_cast<size_t>(c.count));
    } else if (c.ok) {
      EXPECT_EQ(p.shared()->slot[0][0].picks.size(), static_cast<size_t>(c.count * c.count));
    }
    if (!c.ok && c.step == 0) EXPECT_TRUE(p.shared()->amp.empty());
  }
}
