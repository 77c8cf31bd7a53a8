// Every match type through the pipeline on MNE's lead fields: the noise-free map peaks on the
// simulated source with a perfect fit, and the stored values of the gradient, pick and
// cross-channel pick matchers agree with NumPy's restatement (scripts/make_pair_match_goldens.py).
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kValues = 21, kKeys = 20;

// The six match values of every voxel at sample 1 (slice 1) with matchType and key sensors.
std::vector<std::array<double, 6>> scanSlice1(const char* fields, int type, int keys, int64_t* peak = nullptr) {
  std::vector<std::array<double, 6>> values;
  scantest::Eeg58Scan s;
  s.build(fields);
  s.pipe.matchType = type;
  s.pipe.ampMatch.m_bPickSns = keys > 0 ? 1 : 0;
  // Type 0 prepares the key buffers even without key sensors: the count stays below the 58.
  s.pipe.timInvData->m_nKeySns = keys > 0 ? keys : kKeys;
  s.setUp();
  auto image = s.scan();
  EXPECT_TRUE(image);
  if (!image) return values;
  EXPECT_EQ(image->getDataPts4Voxel(), kValues);
  const double* slice1 = image->getTimeVoxelPt() + kValues * s.nVox;
  double best = -1e300;
  for (int64_t v = 0; v < s.nVox; ++v) {
    std::array<double, 6> row{};
    for (int k = 0; k < 6; ++k) row[k] = slice1[v * kValues + k];
    if (peak != nullptr && row[2] > best) {
      best = row[2];
      *peak = v;
    }
    values.push_back(row);
  }
  return values;
}

}  // namespace

TEST(PatternMatchTypes, NoiseFreeSourceGivesThePeakWithAPerfectFit) {
  inversefixture::Fixture eeg{"eeg58"};
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  const int64_t source = static_cast<int64_t>(eeg.number("source"));
  for (int type : {0, 1, 2, 3, 4}) {
    for (int keys : {0, static_cast<int>(kKeys)}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " keys " << keys);
      int64_t peak = -1;
      const auto values = scanSlice1("clean_fields", type, keys, &peak);
      ASSERT_FALSE(values.empty());
      EXPECT_EQ(peak, source);
      // Goodness of fit relative to the measured pattern (per cent), for the compared values.
      EXPECT_NEAR(values[static_cast<size_t>(source)][2], 100.0, 1e-8);
      for (size_t v = 0; v < values.size(); ++v)
        if (static_cast<int64_t>(v) != source) EXPECT_LT(values[v][2], 100.0 - 1e-6) << "voxel " << v;
    }
  }
}

TEST(PatternMatchTypes, MatcherValuesAgreeWithNumPy) {
  std::ifstream in(SORAVEX_PAIR_MATCH_GOLDENS);
  ASSERT_TRUE(in.good());
  std::map<std::string, std::vector<std::array<double, 6>>> golden;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    int64_t voxel = 0;
    std::array<double, 6> row{};
    fields >> name >> voxel;
    for (double& x : row) fields >> x;
    ASSERT_FALSE(fields.fail()) << line;
    auto& rows = golden[name];
    ASSERT_EQ(static_cast<int64_t>(rows.size()), voxel);
    rows.push_back(row);
  }
  const struct {
    const char* name;
    int type;
    int keys;
  } cases[] = {{"grd_all", 2, 0},  {"grd_key", 2, kKeys}, {"pick_all", 3, 0},
               {"pick_key", 3, kKeys}, {"cvc_all", 4, 0}, {"cvc_key", 4, kKeys}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& want = golden[c.name];
    const auto got = scanSlice1("fields", c.type, c.keys);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(got.empty());
    double worst = 0.0;
    for (int k = 0; k < 6; ++k) {
      double scale = 0.0;
      for (const auto& r : want) scale = std::max(scale, std::fabs(r[k]));
      for (size_t v = 0; v < got.size(); ++v) {
        const double e = std::fabs(got[v][k] - want[v][k]) / std::max(scale, 1e-300);
        worst = std::max(worst, e);
        EXPECT_LE(e, 1e-12) << "voxel " << v << " value " << k;
      }
    }
    std::ostringstream figure;
    figure << std::scientific << worst;
    RecordProperty(c.name, figure.str());
  }
}

// A worker's copy made by setSettings scans every match type with its own linked matchers and
// stores the original's values.
TEST(PatternMatchTypes, SettingsCopiesScanWithTheirOwnMatchers) {
  for (int type : {0, 2, 3, 4}) {
    SCOPED_TRACE(type);
    scantest::Eeg58Scan s;
    s.build("fields");
    s.pipe.matchType = type;
    s.pipe.ampMatch.m_bPickSns = 1;
    s.pipe.timInvData->m_nKeySns = kKeys;
    s.setUp();
    ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(9, s.pipe.mdTrial, 0), 1);
    ASSERT_EQ(s.pipe._62GetMom4LfdTimData(9, 0, 1), 1);
    std::vector<double> want(kValues), got(kValues);
    int64_t count = kValues;
    ASSERT_GT(s.pipe._81GetMatchCgcMn4BmeaBcmp(9, 0, 1, 1, count, want.data()), 0);

    CMEGVolumLocalqvTimeqv copy;
    ASSERT_EQ(copy.setSettings(&s.pipe), 1);
    copy.inverse = s.pipe.inverse;
    copy.momToBcmp = s.pipe.momToBcmp;
    copy.momDirPrcs = s.pipe.momDirPrcs;
    ASSERT_EQ(copy._60bInitWavMtx4MomBcmp(), 1);
    EXPECT_EQ(copy.grdMatch.m_pAmpMatch == nullptr, s.pipe.grdMatch.m_pAmpMatch == nullptr);
    if (copy.pickMatch.m_pAmpMatch != nullptr) EXPECT_EQ(copy.pickMatch.m_pAmpMatch, &copy.ampMatch);
    if (copy.cvcPickMatch.m_pAmpMatch != nullptr) EXPECT_EQ(copy.cvcPickMatch.m_pAmpMatch, &copy.ampMatch);
    ASSERT_EQ(copy._61aGetTimSnsMtx4SrcTrlSlc(9, copy.mdTrial, 0), 1);
    ASSERT_EQ(copy._62GetMom4LfdTimData(9, 0, 1), 1);
    int64_t n = kValues;
    ASSERT_GT(copy._81GetMatchCgcMn4BmeaBcmp(9, 0, 1, 1, n, got.data()), 0);
    EXPECT_EQ(n, count);
    EXPECT_EQ(got, want);
  }
}
