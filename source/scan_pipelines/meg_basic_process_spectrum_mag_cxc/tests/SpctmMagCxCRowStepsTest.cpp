// The per-voxel and per-row steps of the spectral-magnitude CxC pipeline: the data selection, the
// moments of a row and its image values, a slot of mixed pair kinds and the amplitude row against NumPy
// (scripts/make_spectrum_mag_cxc_mixed_goldens.py), and the preparation steps around them.
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/SpctmMagCxCRowSteps.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/SmagCxcRig.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using smagcxc::Rig;
using testsupport::json::Value;

namespace {

using Pipeline = CMEGSpctmMagCxCSrcPrcsqv;

struct PickingPipeline : Pipeline {
  using Pipeline::_42aBsetSnsBeam4Invs_LfdCxcPikOpt;
  using Pipeline::selectTrlData2Mtx01Amp;
  using Pipeline::selectTrlData2Mtx02Cxc;
};

const Value& mixedGoldens() {
  static Value doc;
  static bool read = false;
  if (!read) {
    read = true;
    const std::string path = std::string(SORAVEX_INVERSE_FIXTURE_DIR) +
                             "/../../../scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/data/mixed_slot_goldens.json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(testsupport::json::parse(text.str(), doc)) << path;
  }
  return doc;
}

// A CxC scan of slot 0's pairs on the rig: pick then operate with K sensors, spectra of window 0.
void pickPairs(Pipeline& p, const Rig& rig, int64_t K) {
  rig.setup(p);
  p.scanMode = 1;
  p.cxcSubMode = 1;
  p.slotSensors[0] = K;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p.checkPatternMatchParam(), 1);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(const_cast<CMDTrialqv*>(&rig.trial), 0), 1);
}

}  // namespace

// Codes 0 and 7 give a slot differences and sums beside products: the row steps solve the linear
// pairs for the moment as NumPy's least squares from the same formulas gives it (summed over the
// frequencies), and the products for the source covariance; the row's image values are the CxC
// matcher's six measures of measured against computed pair values, summed over the frequencies,
// as NumPy gives them from the measure formulas.
TEST(SpctmMagCxCRowSteps, SlotOfMixedKindsMatchesNumpy) {
  const Value& g = mixedGoldens();
  ASSERT_GT(g["cases"].size(), 0u);
  Rig rig;
  for (size_t c = 0; c < g["cases"].size(); ++c) {
    const Value& gc = g["cases"][c];
    const int64_t v = static_cast<int64_t>(gc["voxel"].number);
    const int code = static_cast<int>(gc["code"].number);
    SCOPED_TRACE(testing::Message() << "voxel " << v << " code " << code << " type " << gc["type"].number);
    PickingPipeline p;
    pickPairs(p, rig, static_cast<int64_t>(g["picks"].number));
    p.dataType = static_cast<int>(gc["type"].number);
    ASSERT_EQ(p._42aBsetSnsBeam4Invs_LfdCxcPikOpt(code, 0), 1);
    p.slotCodes[0] = code;
    // The pairs are those of the operator table on NumPy's strongest sensors.
    const Value& pairs = gc["pairs"];
    ASSERT_EQ(static_cast<size_t>(p.slotP[0]), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
      const CCxcPair& q = p.slotPairs[0][static_cast<size_t>(v * p.slotP[0]) + i];
      ASSERT_EQ(q.a, pairs[i][0].number);
      ASSERT_EQ(q.b, pairs[i][1].number);
      ASSERT_EQ(q.kind, pairs[i][2].number);
    }
    ASSERT_EQ(p.selectTrlData2AmpCxc(&rig.trial, 0, v), 1);
    for (size_t r = 0; r < gc["rows"].size(); ++r) {
      // The goldens name rows of the window; the spectra begin at the row of the kernel border.
      const int64_t row = static_cast<int64_t>(gc["rows"][r]["row"].number) - p.getComputedSpctmOffset();
      const Value& want = gc["rows"][r]["values"];
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, v, row), 1);
      std::vector<double> values(18, 0.0);
      int64_t count = 18;
      ASSERT_EQ(p._08cBmeaCmp2SI(v, 0, p.windows[0].begin + row, row, count, values.data()), 6);
      EXPECT_EQ(count, 6);
      // The image values: the matcher's six measures of the pair values, summed over the frequencies.
      const Value& measures = gc["rows"][r]["measures"];
      ASSERT_EQ(measures.size(), 6u);
      for (size_t k = 0; k < 6; ++k) {
        const double w = measures[k].number;
        EXPECT_NEAR(values[k], w, 1e-7 * std::fabs(w) + 1e-30) << "row " << row << " measure " << k;
      }
      int64_t T = 0, F = 0;
      ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
      for (int imaginary = 0; imaginary < 2; ++imaginary)
        for (int k = 0; k < 3; ++k) {
          double sum = 0;
          for (int64_t f = 0; f < F; ++f) sum += p.rowMoment(1, f, imaginary != 0)[k];
          const double w = want[static_cast<size_t>(12 + 3 * imaginary + k)].number;
          EXPECT_NEAR(sum, w, 1e-9 * std::fabs(w)) << "row " << row << " moment " << imaginary << " " << k;
        }
      // The product pairs' covariance is there besides the moment.
      const double* cov = p.rowCovariance(1, 1);
      ASSERT_NE(cov, nullptr);
      EXPECT_GT(std::fabs(cov[0]) + std::fabs(cov[1]) + std::fabs(cov[2]), 0.0);
    }
  }
}

// The amplitude row: per frequency the picked sensors' spectra solved for the moment, its field at
// every sensor, the beam of the strongest field in slot order matched on pair type 0 (the first
// three measures of the "All Sub2D" values, the last three of the "Add_sub2D" values), summed over
// the frequencies, as NumPy gives them from these formulas and the raw spectra; the count stays.
// With the matcher's key-sensor switch on, the beam holds the key sensors of largest field alone.
TEST(SpctmMagCxCRowSteps, AmplitudeRowMatchesNumpy) {
  const Value& g = mixedGoldens();
  struct Case {
    const char* name;
    const char* goldens;
    int32_t keySwitch;
    int64_t keys;  // the inverse data's key-sensor count; 0 leaves it
  } const cases[] = {
      {"every picked sensor", "amplitude", 0, 0},
      {"key sensors", "amplitude_keys", 1, static_cast<int64_t>(g["amplitude_keys_count"].number)},
  };
  Rig rig;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_GT(g[k.goldens].size(), 0u);
    for (size_t c = 0; c < g[k.goldens].size(); ++c) {
      const Value& gc = g[k.goldens][c];
      const int64_t v = static_cast<int64_t>(gc["voxel"].number);
      SCOPED_TRACE(testing::Message() << "voxel " << v << " type " << gc["type"].number);
      PickingPipeline p;
      rig.setup(p);
      p.scanMode = 0;
      p.dataType = static_cast<int>(gc["type"].number);
      p.ampSensors = static_cast<int64_t>(g["amplitude_sensors"].number);
      p.ampMatch.m_bPickSns = k.keySwitch;
      ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
      if (k.keys > 0) {
        ASSERT_NE(p.ampInverse, nullptr);
        ASSERT_LT(k.keys, p.ampSensors);
        p.ampInverse->m_nKeySns = k.keys;
      }
      ASSERT_EQ(p.checkPatternMatchParam(), 1);
      ASSERT_EQ(p.ampMatch.m_bPickSns, k.keySwitch) << "the switch holds";
      ASSERT_EQ(p.computeAllFwdSnsSpctm(const_cast<CMDTrialqv*>(&rig.trial), 0), 1);
      const Value& picks = gc["picks"];
      ASSERT_EQ(static_cast<size_t>(p.ampK), picks.size());
      for (size_t i = 0; i < picks.size(); ++i)
        ASSERT_EQ(p.ampPicks[static_cast<size_t>(v * p.ampK) + i], picks[i].number) << i;
      ASSERT_EQ(p.selectTrlData2AmpCxc(&rig.trial, 0, v), 1);
      for (size_t r = 0; r < gc["rows"].size(); ++r) {
        const int64_t row = static_cast<int64_t>(gc["rows"][r]["row"].number) - p.getComputedSpctmOffset();
        ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, v, row), 1);
        std::vector<double> values(18, 0.0);
        int64_t count = 18;
        ASSERT_EQ(p._08cBmeaCmp2SI(v, 0, p.windows[0].begin + row, row, count, values.data()), 1);
        EXPECT_EQ(count, 18);
        const Value& measures = gc["rows"][r]["measures"];
        ASSERT_EQ(measures.size(), 6u);
        for (size_t q = 0; q < 6; ++q) {
          const double w = measures[q].number;
          EXPECT_NEAR(values[q], w, 1e-7 * std::fabs(w) + 1e-12) << "row " << row << " measure " << q;
        }
        for (size_t q = 6; q < values.size(); ++q) EXPECT_EQ(values[q], 0.0) << q;
      }
    }
  }
}

// What a selection refuses, with or without the pipeline's message, and the order of the steps:
// a row is scored only after it was solved for the voxel and window selected.
TEST(SpctmMagCxCRowSteps, SelectionAndRowOrder) {
  Rig rig;
  PickingPipeline p;
  pickPairs(p, rig, 5);
  CMDTrialqv empty;
  struct Case {
    const char* name;
    CMDTrialqv* trial;
    int window;
    int64_t voxel;
    const char* message;
  };
  const Case cases[] = {
      {"voxel past the picks", &rig.trial, 0, rig.V, "The source ID is out of range which has been initialized!"},
      {"negative voxel", &rig.trial, 0, -1, "The source ID is out of range which has been initialized!"},
      {"trial without channels", &empty, 0, 3, "The forward and inverse data must have the same number of channels!"},
      {"window 2", &rig.trial, 2, 3, ""},
      {"spectra of another window", &rig.trial, 1, 3, "Select trail spectral data error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.lastMessage.Empty();
    EXPECT_EQ(p.selectTrlData2AmpCxc(c.trial, c.window, c.voxel), 0);
    EXPECT_EQ(p.lastMessage, CString(c.message));
  }
  // A worker keeps its message to itself.
  CSpctmMagCxCRowSteps worker(p);
  p.lastMessage.Empty();
  EXPECT_EQ(worker.selectTrlData2AmpCxc(&rig.trial, 0, rig.V), 0);
  EXPECT_EQ(worker.lastRowMessage, CString("The source ID is out of range which has been initialized!"));
  EXPECT_TRUE(p.lastMessage.IsEmpty());
  // The amplitude selection has no picks in a CxC scan.
  EXPECT_EQ(p.selectTrlData2Mtx01Amp(&rig.trial, 0, 3), 0);

  ASSERT_EQ(p.selectTrlData2Mtx02Cxc(&rig.trial, 0, 3), 1);
  std::vector<double> values(18, 0.0);
  int64_t count = 18;
  EXPECT_EQ(p._08cBmeaCmp2SI(3, 0, 0, 4, count, values.data()), 0) << "row 4 is not solved yet";
  EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, 4, 4), 0) << "another voxel";
  EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(1, 3, 4), 0) << "another window";
  int64_t T = 0, F = 0;
  ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
  EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, 3, T), 0) << "past the rows";
  ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, 3, 4), 1);
  EXPECT_EQ(p._08cBmeaCmp2SI(3, 0, 0, 5, count, values.data()), 0) << "row 5 was not solved";
  // Data type 3 solves nothing.
  p.dataType = 3;
  EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, 3, 4), 0);
}

// The image values of one row by scan mode and room: amplitude mode adds the beam match's six
// measures and keeps the room as the count (a room of 0 still runs and adds nothing); CxC mode
// adds slot 0's six measures, as many as the room holds, and answers that count; mixed mode adds
// both measure by measure with the CxC count. Positions past the count are left as they were.
TEST(SpctmMagCxCRowSteps, ImageValuesByModeAndRoom) {
  Rig rig;
  constexpr double kBefore = 1000.0;
  constexpr size_t kSize = 18;
  struct Row {
    int64_t answer = -1, count = -1;
    std::vector<double> values;
  };
  auto run = [&](int mode, int64_t room) {
    Pipeline p;
    rig.setup(p);
    p.scanMode = mode;
    p.cxcSubMode = mode == 1 ? 0 : 1;  // slot 0 of differences in both CxC and mixed mode
    p.dataType = Pipeline::kMagnitude;
    p.ampSensors = 20;
    p.slotSensors[0] = p.slotSensors[1] = 5;
    p.slotNormalSensors[0] = 5;
    Row r;
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    EXPECT_EQ(p.checkPatternMatchParam(), 1);
    EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
    EXPECT_EQ(p.selectTrlData2AmpCxc(&rig.trial, 0, 3), 1);
    EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, 3, 4), 1);
    r.values.assign(kSize, kBefore);
    r.count = room;
    r.answer = p._08cBmeaCmp2SI(3, 0, 0, 4, r.count, r.values.data());
    return r;
  };
  struct Case {
    const char* name;
    int mode;
    int64_t room, answer, count, added;  // added: the positions that receive measures
  };
  const Case cases[] = {
      {"amplitude", 0, 18, 1, 18, 6},   {"amplitude, room 4", 0, 4, 1, 4, 4}, {"amplitude, room 0", 0, 0, 1, 0, 0},
      {"CxC", 1, 18, 6, 6, 6},          {"CxC, room 4", 1, 4, 4, 4, 4},      {"CxC, room 0", 1, 0, 0, 0, 0},
      {"mixed", 2, 18, 6, 6, 6},        {"mixed, room 4", 2, 4, 4, 4, 4},
  };
  const Row amplitude = run(0, 18), cxcRow = run(1, 18);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Row r = run(c.mode, c.room);
    EXPECT_EQ(r.answer, c.answer);
    EXPECT_EQ(r.count, c.count);
    bool moved = false;
    for (size_t k = 0; k < kSize; ++k) {
      if (static_cast<int64_t>(k) >= c.added) {
        EXPECT_EQ(r.values[k], kBefore) << k;
        continue;
      }
      const double want = c.mode == 0 ? amplitude.values[k]
                          : c.mode == 1 ? cxcRow.values[k]
                                        : amplitude.values[k] + cxcRow.values[k] - kBefore;
      EXPECT_NEAR(r.values[k], want, 1e-9 * std::fabs(want)) << k;
      moved = moved || r.values[k] != kBefore;
    }
    if (c.added > 0) EXPECT_TRUE(moved) << "measures were added";
  }
  // The two parts' measures are not the same numbers.
  bool differ = false;
  for (size_t k = 0; k < 6; ++k) differ = differ || std::fabs(amplitude.values[k] - cxcRow.values[k]) > 1e-6;
  EXPECT_TRUE(differ);
}

// With the CxC matcher's key-sensor switch on, slot 0's measures come from its key pairs: six key
// pairs of 25 score otherwise than all of them.
TEST(SpctmMagCxCRowSteps, KeyPairsGiveTheCxcMeasures) {
  Rig rig;
  auto run = [&](int pick, int64_t keys, std::vector<double>& values) {
    Pipeline p;
    rig.setup(p);
    p.scanMode = 1;
    p.cxcSubMode = 0;
    p.dataType = Pipeline::kMagnitude;
    p.slotSensors[0] = 5;
    p.slotNormalSensors[0] = 5;
    p.cxcMatch.m_bPickSns = pick;
    EXPECT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    const int64_t P = p.slotP[0];
    ASSERT_EQ(P, 25);
    ASSERT_NE(p.slotInverse[0], nullptr);
    p.slotInverse[0]->m_nKeySns = static_cast<int32_t>(keys);
    EXPECT_EQ(p.checkPatternMatchParam(), 1);
    EXPECT_EQ(p.cxcMatch.m_bPickSns, pick);
    EXPECT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
    EXPECT_EQ(p.selectTrlData2AmpCxc(&rig.trial, 0, 3), 1);
    EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, 3, 4), 1);
    values.assign(6, 0.0);
    int64_t count = 6;
    EXPECT_EQ(p._08cBmeaCmp2SI(3, 0, 0, 4, count, values.data()), 6);
  };
  std::vector<double> all, someKeys;
  run(0, 6, all);
  run(1, 6, someKeys);
  bool differ = false;
  for (size_t k = 0; k < 6; ++k) differ = differ || std::fabs(someKeys[k] - all[k]) > 1e-6 * (1 + std::fabs(all[k]));
  EXPECT_TRUE(differ) << "six key pairs of 25 score differently";
}

// Covariance pairs solve only the rows that start a whole window on the window step.
TEST(SpctmMagCxCRowSteps, CovarianceRowsStartWholeWindows) {
  Rig rig;
  Pipeline p;
  rig.setup(p);
  p.scanMode = 1;
  p.cxcSubMode = 7;  // code 8: windowed covariances
  p.slotSensors[0] = 4;
  p.covWindow = 4;
  p.covStep = 3;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&rig.trial, 0), 1);
  ASSERT_EQ(p.selectTrlData2AmpCxc(&rig.trial, 0, 9), 1);
  int64_t T = 0, F = 0;
  ASSERT_EQ(p.getComputedSpctmSize(T, F), 1);
  for (int64_t j = 0; j < T; ++j)
    EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, 9, j), j + 4 <= T && j % 3 == 0 ? 1 : 0) << j;
  // A window longer than the rows cannot be selected.
  p.covWindow = T + 1;
  EXPECT_EQ(p.selectTrlData2AmpCxc(&rig.trial, 0, 9), 0);
}

// The preparation: the window check, the transform's frequencies and the picks of the scan mode
// must be there; in accumulation window 0 alone is scanned. Voxels whose fits cannot be made are
// taken out of use and counted, the others stay.
TEST(SpctmMagCxCRowSteps, PreparationSteps) {
  Rig rig;
  {
    Pipeline p;
    rig.setup(p);
    p.scanMode = 0;
    EXPECT_EQ(p._60bInitWavMtx4MomBcmp(), 0) << "no picks yet";
    EXPECT_EQ(p._07aInitSrcSnsLfAmpGrd4MomBcm(), 0) << "no picks yet";
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    EXPECT_EQ(p._60bInitWavMtx4MomBcmp(), 1);
    p.windows[1].active = 1;
    p.windows[1].begin = 0;
    p.windows[1].end = 20;
    p.storeMode = 1;
    p.accumulationPoints = 50;
    EXPECT_EQ(p._60bInitWavMtx4MomBcmp(), 1);
    EXPECT_EQ(p.windows[0].active, 1);
    EXPECT_EQ(p.windows[1].active, 0) << "accumulation scans window 0 alone";
    EXPECT_EQ(p.windows[0].timeCount, 50) << "a segment's rows, its samples";
    p.storeMode = 2;
    EXPECT_EQ(p._60bInitWavMtx4MomBcmp(), 0);
    p.storeMode = 0;
    p.scanMode = 1;
    EXPECT_EQ(p._60bInitWavMtx4MomBcmp(), 0) << "no pairs picked for a CxC scan";
  }
  {
    // Without frequencies nothing is scanned.
    Pipeline p;
    rig.setup(p);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    EXPECT_EQ(p.getSpctmKTime(), smagcxc::kEnd - smagcxc::kBegin + 1 - 2 * (p.getSpctmKBorder() - 1));
    p.timeFreqMode = 1;  // no Gabor analyser set up
    EXPECT_EQ(p._60bInitWavMtx4MomBcmp(), 0);
    EXPECT_EQ(p.getSpctmKTime(), 0);
    p.timeFreqMode = 2;
    EXPECT_EQ(p.getSpctmKTime(), 0);
  }
  // A voxel whose lead field is zero has no fit: out of use, counted; the others are scanned.
  Rig zero;
  for (int64_t j = 0; j < zero.S; ++j)
    for (int k = 0; k < 3; ++k) zero.fwd.getVoxSnsLfx()[6].snsLf[j].lf[k] = 0.0;
  Pipeline p;
  zero.setup(p);
  p.scanMode = 1;
  p.cxcSubMode = 1;
  p.slotSensors[0] = 5;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.voxelInUse(6), 1);
  ASSERT_EQ(p._07aInitSrcSnsLfAmpGrd4MomBcm(), 1);
  EXPECT_EQ(p.failedVoxels, 1);
  EXPECT_EQ(p.voxelInUse(6), 0);
  EXPECT_EQ(p.voxelInUse(7), 1);
  ASSERT_EQ(p.computeAllFwdSnsSpctm(&zero.trial, 0), 1);
  EXPECT_EQ(p.selectTrlData2AmpCxc(&zero.trial, 0, 6), 0);
  EXPECT_EQ(p.selectTrlData2AmpCxc(&zero.trial, 0, 7), 1);
  // The picks made again bring every voxel back.
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.failedVoxels, 0);
  EXPECT_EQ(p.voxelInUse(6), 1);
  p.scanMode = 3;
  EXPECT_EQ(p._07aInitSrcSnsLfAmpGrd4MomBcm(), 0);
}

// The matchers' key buffers need more than 3 picks and key entries; the image-value hook gives
// nothing by default.
TEST(SpctmMagCxCRowSteps, KeyBuffersAndImageHook) {
  Rig rig;
  struct Case {
    int mode;
    int64_t key;
    int expect;
  } cases[] = {{0, 10, 1}, {0, 3, 0}, {1, 10, 1}, {1, 3, 0}, {2, 10, 1}, {3, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
    Pipeline p;
    rig.setup(p);
    p.scanMode = c.mode == 3 ? 1 : c.mode;
    p.ampSensors = 20;
    p.slotSensors[0] = p.slotSensors[1] = 5;
    p.slotNormalSensors[0] = 5;
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    p.scanMode = c.mode;
    // The key counts of the inverse data the set-up made.
    ASSERT_NE(p.ampInverse, nullptr);
    ASSERT_NE(p.slotInverse[0], nullptr);
    p.ampInverse->m_nKeySns = p.slotInverse[0]->m_nKeySns = c.key;
    EXPECT_EQ(p._08aCheckInitLfdPickSns(), c.expect);
  }
  Pipeline p;
  double values[4] = {1, 2, 3, 4};
  int64_t count = 4;
  EXPECT_EQ(p._08eLfddPickSnsSpctmSI(0, 0, count, values), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(values[0], 1.0);
}
