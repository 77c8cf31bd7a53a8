// The best/accumulate store, its running statistics against SciPy, the record bounds, the
// divisors against np.bincount, the default grid and the image arithmetic.
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include "platform/testsupport/TestSupport.h"
#include "source/cai_engines/source_scan_basic_process/BuildSrcImg4SrcScan.h"
#include "source/cai_engines/source_scan_basic_process/DlgVoxelMakeStore.h"
#include "source/cai_engines/source_scan_basic_process/SrcAcumUnit.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Goldens {
  int64_t chunk = 0;
  std::vector<double> values;
  std::map<std::string, std::vector<double>> stats;  // by name, one per chunk
  std::vector<std::vector<int64_t>> divisors;        // total, slots, d...
};

// The first word of a line decides how the rest is read; a word other than "values" and "divisors"
// is the name of a statistic. A file that cannot be opened gives empty goldens with chunk 0, so
// the tests assert on the content before they use it.
Goldens readGoldens() {
  Goldens g;
  std::ifstream in(std::string(SORAVEX_STORE_DATA_DIR) + "/store_stats.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string key;
    s >> key;
    if (key == "values") {
      s >> g.chunk;
      for (double x; s >> x;) g.values.push_back(x);
    } else if (key == "divisors") {
      std::vector<int64_t> row;
      for (int64_t x; s >> x;) row.push_back(x);
      g.divisors.push_back(row);
    } else {
      // The chunk number is read only to step over it: results are stored in file order, so the
      // lines of one statistic must stand in the order of their chunks.
      int c = 0;
      double v = 0;
      s >> c >> v;
      g.stats[key].push_back(v);
    }
  }
  return g;
}

// slices x voxels x points, zero-filled.
void zeroImage(CVolumSourcImagqv& image, int slices, int64_t voxels, int64_t points) {
  // The whole voxel count goes into the first of the three grid sizes. The trailing () zero-fills
  // the array, and the tests rely on that when they expect 0 at positions nothing has written.
  ASSERT_EQ(image.setSamTimVxlData(slices, voxels, 1, 1, points,
                                   new double[static_cast<size_t>(slices * voxels * points)]()),
            1);
}

// The switch is static and so shared by every store. The destructor turns it off even when an
// ASSERT leaves the test early; left on, it would make later calls cover 2n + 3 positions where
// tests count on 2n. It sets 0 and does not restore an earlier value, so an inner scope would end
// an outer one's setting.
struct StatsSwitch {
  StatsSwitch() { CVoxelProduceStore::m_bCmpSrcSdSkewKurt = 1; }
  ~StatsSwitch() { CVoxelProduceStore::m_bCmpSrcSdSkewKurt = 0; }
};

}  // namespace

TEST(VoxelProduceStore, BestAndAccumulateRawAndAbsolute) {
  struct Case {
    int32_t type;
    double first, second, best, sum;
  } cases[] = {
      {0, 2.0, 2.0, 2.0, 4.0},     // an equal value keeps the stored one
      {0, -1.0, -3.0, 0.0, -4.0},  // a record starting at 0 keeps 0 as best of negatives
      {1, 2.0, -2.0, 2.0, 4.0},    // -2 after 2 keeps 2
      {1, -2.0, 2.0, -2.0, 4.0},   // 2 after -2 keeps -2
      {1, 1.0, -3.0, -3.0, 4.0},   // the signed value of the larger magnitude
  };
  // With n = 2 a voxel's record is two best values followed by two sums, which is why the image
  // has 4 points per voxel. The writes start at 4, the record of voxel 1, so that a wrong offset
  // would show in voxel 0.
  for (const Case& c : cases) {
    CVolumSourcImagqv image;
    zeroImage(image, 1, 2, 4);
    CVoxelProduceStoreqv store;
    store.m_nAcumType = c.type;
    ASSERT_EQ(store.accumulateSelect(), 1);
    // The 7.0 only makes n = 2; the value under test is the first, with its best at r[0] and its
    // sum at r[2].
    double v[2] = {c.first, 7.0};
    ASSERT_EQ(store.srcImgStorBestAcm(4, &image, 2, v), 4) << "2n positions with the switch off";
    v[0] = c.second;
    ASSERT_EQ(store.srcImgStorBestAcm(4, &image, 2, v), 4);
    const double* r = image.getTimeVoxelPt() + 4;
    EXPECT_EQ(r[0], c.best) << c.type << " " << c.first << " " << c.second;
    EXPECT_EQ(r[2], c.sum);
    EXPECT_EQ(image.getTimeVoxelPt()[0], 0.0) << "voxel 0 untouched";
  }
  // accumulateSelect() turns the type into a routine pointer and an info text. Setting m_nAcumType
  // alone switches nothing, so the call has to follow each change of the type.
  CVoxelProduceStoreqv store;
  EXPECT_TRUE(store.m_pfnStorBestAcm == &CVoxelProduceStoreqv::srcImgStorBestAcmRaw) << "the constructor's routine";
  store.m_nAcumType = 1;
  ASSERT_EQ(store.accumulateSelect(), 1);
  EXPECT_TRUE(store.m_pfnStorBestAcm == &CVoxelProduceStoreqv::srcImgStorBestAcmAbs);
  EXPECT_TRUE(CVoxelProduceStoreqv(store).m_pfnStorBestAcm == &CVoxelProduceStoreqv::srcImgStorBestAcmAbs)
      << "copies take the routine";
  const CString absText = store.m_strAcumInfo;
  EXPECT_EQ(absText, CString("Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n"));
  store.m_nAcumType = 2;
  EXPECT_EQ(store.accumulateSelect(), 0);
  EXPECT_EQ(store.m_strAcumInfo, absText) << "an unknown type changes nothing";
}

TEST(VoxelProduceStore, WritesThatLeaveTheRecordAreRefused) {
  // 2 voxels x 5 points: a call of n values covers n (raw), 2n or 2n+3 (best) and 3n (radial).
  CVolumSourcImagqv image;
  // The image has 2 * 2 * 5 = 20 samples: slice 0 is 0 to 9, with voxel 1 at 5 to 9, and slice 1
  // is 10 to 19. A write of 6 positions from 5 would reach sample 10, still inside the array but
  // in the next slice.
  zeroImage(image, 2, 2, 5);
  CVoxelProduceStoreqv store;
  ASSERT_EQ(store.accumulateSelect(), 1);
  const double values[5] = {1, 2, 3, 4, 5};
  double radial[2] = {1, 1};
  EXPECT_EQ(store.srcImgStorRaw(0, &image, 5, values), 1);
  EXPECT_EQ(store.srcImgStorRaw(1, &image, 5, values), 0) << "runs into voxel 1";
  EXPECT_EQ(store.srcImgStorBestAcm(5, &image, 2, values), 4);
  EXPECT_EQ(store.srcImgStorBestAcm(5, &image, 3, values), 0) << "6 positions in a 5-point record";
  EXPECT_EQ(store.srcRadImgStor(5, &image, 2, radial), 0) << "6 positions in a 5-point record";
  {
    StatsSwitch on;
    // One value needs 2 * 1 + 3 = 5 positions and just fills the record from 5 to 9.
    EXPECT_EQ(store.srcImgStorBestAcm(5, &image, 1, values), 5);
    EXPECT_EQ(store.srcImgStorBestAcm(5, &image, 2, values), 0) << "2n + 3 = 7 positions";
  }
  for (int64_t i = 10; i < 20; ++i) EXPECT_EQ(image.getTimeVoxelPt()[i], 0.0) << "slice 1 untouched at " << i;
  // The switch is off again, so this call needs 2 positions; 20 is the first index behind the last
  // sample.
  EXPECT_EQ(store.srcImgStorBestAcm(20, &image, 1, values), 0) << "past the samples";
}

TEST(VoxelProduceStore, RunningStatisticsAgreeWithScipy) {
  const Goldens g = readGoldens();
  ASSERT_GT(g.chunk, 0);
  ASSERT_EQ(g.values.size(), static_cast<size_t>(4 * g.chunk));
  StatsSwitch on;
  const struct {
    int32_t type;
    const char* name;
  } types[] = {{0, "kurtosis"}, {1, "skewness"}, {2, "sd"}};
  for (const auto& t : types) {
    CVolumSourcImagqv image;
    // Seven points per voxel are 2n + 3 with n = 2: two best values, two sums and three
    // statistics. Accumulator 0 therefore writes to point 4, which is read below.
    zeroImage(image, 1, 2, 7);
    CVoxelProduceStoreqv store;
    ASSERT_EQ(store.accumulateSelect(), 1);
    store.m_sdSkewKurt.m_nStatType = t.type;
    store.m_sdSkewKurt.m_nSrcID = 1;  // n = 2: only the second value feeds, accumulator 0
    store.m_sdSkewKurt.m_nStatSize = g.chunk;
    // Voxel 0 and voxel 1 take turns; voxel 1 gets other values that must not mix in.
    for (size_t i = 0; i < g.values.size(); ++i) {
      const double mine[2] = {0.0, g.values[i]};
      // Voxel 1 gets 0, 100, 200 in rotation, far from a constant, so values leaking into the
      // statistics of voxel 0 would shift its result.
      const double other[2] = {0.0, 100.0 * static_cast<double>(i % 3)};
      ASSERT_EQ(store.srcImgStorBestAcm(0, &image, 2, mine), 7);
      ASSERT_EQ(store.srcImgStorBestAcm(7, &image, 2, other), 7);
      // A result is due only when a chunk is full. With a chunk of 5, for example, i = 4 is
      // compared with result 0 and i = 9 with result 1. The tolerance is relative for results
      // above 1 and absolute below.
      if ((i + 1) % static_cast<size_t>(g.chunk) == 0) {
        const double want = g.stats.at(t.name)[i / static_cast<size_t>(g.chunk)];
        EXPECT_NEAR(image.getTimeVoxelPt()[4], want, 1e-12 * std::max(1.0, std::fabs(want)))
            << t.name << " chunk " << i / g.chunk;
      }
    }
  }
}

TEST(VoxelProduceStore, CompletedStatisticsTakeTurnsAndANegativeSourceFeedsNothing) {
  StatsSwitch on;
  CVolumSourcImagqv image;
  zeroImage(image, 1, 1, 9);
  CVoxelProduceStoreqv store;
  ASSERT_EQ(store.accumulateSelect(), 1);
  store.m_sdSkewKurt.m_nStatType = 2;  // standard deviation of the last 3 values of each source
  std::vector<int> written;
  // The three sources get squares, doubles and negative cubes of the call number, so successive
  // results differ. That matters because a write is noticed only by a changed value; it is coded
  // as call * 10 + accumulator.
  for (int call = 1; call <= 10; ++call) {
    const double v[3] = {1.0 * call * call, 2.0 * call, -1.0 * call * call * call};
    double before[3];
    for (int i = 0; i < 3; ++i) before[i] = image.getTimeVoxelPt()[6 + i];
    ASSERT_EQ(store.srcImgStorBestAcm(0, &image, 3, v), 9);
    for (int i = 0; i < 3; ++i)
      if (image.getTimeVoxelPt()[6 + i] != before[i]) written.push_back(call * 10 + i);
  }
  // One source is collected at a time: source 0 over calls 1 to 3, source 1 over 3 to 5, source 2
  // over 5 to 7. Source 0 has already been passed in call 7, so its next three values come from
  // calls 8 to 10.
  EXPECT_EQ(written, (std::vector<int>{30, 51, 72, 100}));
  const double mean = (64.0 + 81.0 + 100.0) / 3.0;
  // The divisor is 2, one less than the three values: the sample standard deviation.
  const double sd = std::sqrt(((64 - mean) * (64 - mean) + (81 - mean) * (81 - mean) + (100 - mean) * (100 - mean)) / 2.0);
  EXPECT_NEAR(image.getTimeVoxelPt()[6], sd, 1e-12) << "sd of the squares of 8, 9, 10";
  // The store goes on with another image and source setting, so the statistics are reset first.
  store.m_sdSkewKurt.reset();
  store.m_sdSkewKurt.m_nSrcID = -1;
  CVolumSourcImagqv fresh;
  zeroImage(fresh, 1, 1, 9);
  const double v[3] = {1, 2, 3};
  // Six calls are enough to tell: with sources taking turns, results would have appeared at calls
  // 3 and 5.
  for (int call = 0; call < 6; ++call) ASSERT_EQ(store.srcImgStorBestAcm(0, &fresh, 3, v), 9);
  for (int i = 6; i < 9; ++i) EXPECT_EQ(fresh.getTimeVoxelPt()[i], 0.0);
  EXPECT_EQ(store.m_sdSkewKurt.getSdSkewKurtInfo(), CString("Standard deviation for ID-1-2 with size of 3 "));
}

TEST(AcumUnit, DivisorsAgreeWithBincount) {
  const Goldens g = readGoldens();
  ASSERT_FALSE(g.divisors.empty());
  for (const auto& row : g.divisors) {
    CSrcAcumUnit unit;
    const double* d = unit.initAcumDivid(row[0], row[1]);
    ASSERT_NE(d, nullptr);
    // A row needs 2 + row[1] numbers, since the expected divisors start behind the total and the
    // slot count. They are whole numbers, so exact comparison is right.
    for (int64_t s = 0; s < row[1]; ++s) EXPECT_EQ(d[s], static_cast<double>(row[2 + s])) << row[0] << "/" << row[1];
  }
}

TEST(BuildSrcImg4SrcScan, DefaultGridCoversTheWholeBoxAndArithmetic) {
  CBuildSrcImg4SrcScanqv builder;
  CVolumSourcImagqv image;
  ASSERT_EQ(builder.resetSrcImg(&image), 1);
  EXPECT_EQ(image.dimX, 27);
  EXPECT_EQ(image.dimY, 17);
  EXPECT_EQ(image.dimZ, 34);
  EXPECT_DOUBLE_EQ(image.rangeZ[0] + (image.dimZ - 1) * image.stepZ, 98.0) << "z reaches the top of its box";
  EXPECT_EQ(builder.resetSrcImg(nullptr), 0);
  CVolumSourcImagqv held;
  zeroImage(held, 2, 3, 1);
  // The refusal must also leave the image as it was, which the voxel count of 3 confirms.
  EXPECT_EQ(builder.resetSrcImg(&held), 0) << "samples of 3 voxels cannot take the default grid";
  EXPECT_EQ(held.getSizeWHD(), 3);

  CVolumSourcImagqv a, c, m, sum;
  zeroImage(a, 2, 2, 1);
  zeroImage(c, 3, 2, 1);
  zeroImage(m, 2, 2, 1);
  zeroImage(sum, 2, 2, 1);
  const double av[4] = {1, 2, 3, 4}, cv[6] = {1, 10, 2, 20, 3, 30};
  std::copy(av, av + 4, a.getTimeVoxelPt());
  std::copy(cv, cv + 6, c.getTimeVoxelPt());
  // The control image may have another slice count, as its mean over slices is taken per voxel: (1
  // + 2 + 3) / 3 = 2 and (10 + 20 + 30) / 3 = 20. That mean is subtracted from each active slice.
  ASSERT_EQ(builder._10ActCtlSubCGCQ(&a, &c, &m), 1);
  const double want[4] = {1 - 2.0, 2 - 20.0, 3 - 2.0, 4 - 20.0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.getTimeVoxelPt()[i], want[i]);
  EXPECT_EQ(m.notes, CString("NoneActive-Control substract\n")) << "appended to a new image's notes";
  // The sum is added in place, so the target has to start at zero; two calls bring the last sample
  // to 4 + 4 = 8.
  ASSERT_EQ(builder._11Sam2SumCGCQ(&a, &sum), 1);
  ASSERT_EQ(builder._11Sam2SumCGCQ(&a, &sum), 1);
  EXPECT_EQ(sum.getTimeVoxelPt()[3], 8.0);
  EXPECT_EQ(builder._11Sam2SumCGCQ(&c, &sum), 0) << "another slice count";
  // Only plain time images (kind 0) are summed.
  for (CVolumSourcImagqv* coded : {&a, &sum}) {
    // Source and target are tried in turn, and the kind is set back to 0 each time so that only
    // one of them causes the refusal.
    coded->valueKind = 1;
    EXPECT_EQ(builder._11Sam2SumCGCQ(&a, &sum), 0);
    coded->valueKind = 0;
  }
  EXPECT_EQ(sum.getTimeVoxelPt()[3], 8.0);
  EXPECT_EQ(builder.checkSrcImg(nullptr), 0);
}

TEST(DlgVoxelMakeStore, OkStoresTheSettingsCancelKeepsThemCopiesDoNotShareIt) {
  CVoxelProduceStoreqv store;
  store.m_sdSkewKurt.m_nSrcID = 2;
  ASSERT_EQ(store.showDlgSetVoxelMakeStor(), 1);
  // The reference stays in use across cancel and reopening, which holds because the store keeps
  // one window and shows it again.
  CDlgVoxelMakeStore& d = *store.getDlgSet();
  using D = CDlgVoxelMakeStore;
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_ACUM_TYPE).size(), 2u);
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_STAT_TYPE).size(), 3u);
  EXPECT_EQ(testsupport::textOf(d, D::IDC_SRC_ID), CString("2"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_STAT_SIZE), CString("3"));
  testsupport::chooseItem(d, D::IDC_ACUM_TYPE, 1);
  testsupport::chooseItem(d, D::IDC_STAT_TYPE, 2);
  testsupport::setChecked(d, D::IDC_STATS_ON, 1);
  testsupport::typeInto(d, D::IDC_STAT_SIZE, CString("12"));
  testsupport::clickButton(d, IDCANCEL);
  EXPECT_EQ(store.m_nAcumType, 0) << "cancel changes nothing";
  EXPECT_EQ(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load(), 0);
  ASSERT_EQ(store.showDlgSetVoxelMakeStor(), 1);
  EXPECT_EQ(store.getDlgSet(), &d) << "the same window again";
  testsupport::chooseItem(d, D::IDC_ACUM_TYPE, 1);
  testsupport::chooseItem(d, D::IDC_STAT_TYPE, 2);
  testsupport::setChecked(d, D::IDC_STATS_ON, 1);
  testsupport::typeInto(d, D::IDC_STAT_SIZE, CString("12"));
  testsupport::typeInto(d, D::IDC_SRC_ID, CString("-1"));
  testsupport::clickButton(d, IDOK);
  // The type chosen above is not stored either: a refused entry keeps OK from storing any part of
  // the settings.
  EXPECT_EQ(store.m_sdSkewKurt.m_nSrcID, 2) << "a negative source index is refused";
  EXPECT_EQ(store.m_nAcumType, 0);
  // Only the index is typed again; the other entries are still in the window after the refusal and
  // are stored by the next OK.
  testsupport::typeInto(d, D::IDC_SRC_ID, CString("1"));
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(store.m_nAcumType, 1);
  EXPECT_EQ(store.m_strAcumInfo, CString("Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n"));
  EXPECT_EQ(store.m_sdSkewKurt.m_nSrcID, 1);
  EXPECT_EQ(store.m_sdSkewKurt.m_nStatSize, 12);
  EXPECT_EQ(store.m_sdSkewKurt.m_nStatType, 2);
  EXPECT_EQ(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load(), 1);
  // OK has set the switch shared by all stores, and no StatsSwitch is in scope here to turn it off
  // for the tests that follow.
  CVoxelProduceStore::m_bCmpSrcSdSkewKurt = 0;
  CVoxelProduceStoreqv copy(store);
  EXPECT_EQ(copy.getDlgSet(), nullptr) << "one owner of the dialog";
  EXPECT_EQ(copy.m_nAcumType, 1);
}
