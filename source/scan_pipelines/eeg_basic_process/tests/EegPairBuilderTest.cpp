// The electrode-pair trial builders of the EEG pipeline: half difference and half sum of each
// electrode's samples with its partner channel, against NumPy on the eeg58 fixture, with the
// average reference on; an electrode without a partner builds nothing.
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exists to name the two builder methods as member pointers. A pointer formed through a derived
// class keeps the type of the class that declares the method, so it can be called on the plain
// pipeline object of the fixture.
struct PairBuilders : CEEGVolumLocalqvTimeqv {
  using Builder = int (CEEGVolumLocalqvTime02SrcEldTrlSelect::*)(const CFISrcElectrodeLf*, CMDTrialqv*, int,
                                                                  CMMatrix2Dqv*);
  static Builder minus() { return &PairBuilders::_36getPSVL_TrlDataSI2MtTimSnsGrdMinus; }
  static Builder plus() { return &PairBuilders::_36getPSVL_TrlDataSI2MtTimSnsGrdPlus; }
};

// "minus|plus sample electrode value" lines of scripts/make_pair_builder_goldens.py.
std::map<std::string, std::vector<std::vector<double>>> readGoldens() {
  // The table grows to fit the indices read, so the lines may come in any order: "plus 2 57 x"
  // read first makes three rows, the last with 58 values. Gaps stay empty or 0, lines that do not
  // parse are skipped, and a file that cannot be opened gives an empty map, which the test catches
  // by its size.
  std::map<std::string, std::vector<std::vector<double>>> out;
  std::ifstream in(SORAVEX_PAIR_BUILDER_GOLDENS);
  std::string line, name;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    size_t t = 0, j = 0;
    double v = 0.0;
    if (!(s >> name >> t >> j >> v)) continue;
    auto& m = out[name];
    if (m.size() <= t) m.resize(t + 1);
    if (m[t].size() <= j) m[t].resize(j + 1);
    m[t][j] = v;
  }
  return out;
}

}  // namespace

TEST(EegPairBuilders, HalfDifferenceAndHalfSumAgreeWithNumPyAndRefuseAnUnpairedElectrode) {
  const auto goldens = readGoldens();
  ASSERT_EQ(goldens.size(), 2u) << SORAVEX_PAIR_BUILDER_GOLDENS;
  eegscan::Eeg58Scan s;
  s.build("fields");
  // Pairs electrode j with 57 - j, so 0 goes with 57; with an even count none is its own partner.
  // This must precede setUp(), which carries the partner numbers into the inverse records that the
  // builders read.
  for (int64_t v = 0; v < s.nVox; ++v)
    for (int64_t j = 0; j < s.nSns; ++j) s.fwd.getVoxSnsLfx()[v].snsLf[j].chnlID2 = s.nSns - 1 - j;
  s.setUp();
  ASSERT_TRUE(s.pipe.timInvData->m_bAvgRef);
  CMDTrialqv* trial = s.pipe.mdTrial;
  const struct {
    const char* name;
    PairBuilders::Builder build;
  } cases[] = {{"minus", PairBuilders::minus()}, {"plus", PairBuilders::plus()}};
  for (const auto& c : cases) {
    const auto& expected = goldens.at(c.name);
    for (int64_t v : {0, 200}) {
      const CFISrcElectrodeLf* record = s.pipe.timInvData->getVxlSnsLf4VxlID(v);
      ASSERT_NE(record, nullptr);
      CMMatrix2Dqv out;
      ASSERT_EQ((s.pipe.*c.build)(record, trial, 0, &out), 1) << c.name;
      ASSERT_EQ(out.m_nRows, 3);
      ASSERT_EQ(out.m_nCols, s.nSns);
      for (int64_t t = 0; t < 3; ++t)
        for (int64_t k = 0; k < s.nSns; ++k) {
          EXPECT_EQ(record->snsLf[k].chnlID2, s.nSns - 1 - record->snsLf[k].chnlID);
          // The golden values are stored by channel, so the column is looked up through the
          // record's channel number and not through k.
          ASSERT_EQ(out[t][k], expected[t][record->snsLf[k].chnlID]) << c.name << " " << t << " " << k;
        }
    }
  }
  // The builders reference their own output: the trial must still hold the fixture's samples bit
  // for bit.
  const double* fields = s.eeg.values("fields");
  for (int j = 0; j < s.nSns; ++j)
    for (int64_t t = 0; t < 3; ++t) EXPECT_EQ(trial->getChannel(j)->getDataWave()[t], fields[t * s.nSns + j]);

  // Automatic confirmation is turned off so that the refusals show their messages.
  s.pipe.autoConfirm = 0;
  CFISrcElectrodeLf* record = s.pipe.timInvData->getVxlSnsLf4VxlID(3);
  record->snsLf[9].chnlID2 = -1;
  testsupport::MessageBoxRecorder boxes;
  CMMatrix2Dqv out;
  EXPECT_EQ((s.pipe.*PairBuilders::plus())(record, trial, 0, &out), 0);
  CString text;
  text.Format("Electrode 9 (channel %I64d) has no partner channel in the trial.", record->snsLf[9].chnlID);
  EXPECT_EQ(boxes.last(), text);
  // One past the last channel, 57. It is refused like -1, with a second message.
  record->snsLf[9].chnlID2 = 58;
  EXPECT_EQ((s.pipe.*PairBuilders::minus())(record, trial, 0, &out), 0);
  EXPECT_EQ(boxes.count(), 2u);
}
