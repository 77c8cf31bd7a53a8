// The per-voxel lead-field stores: sizing, lookups, the voxel walk, parameter copies and the
// small buffers; and the fixture loader that fills a store with MNE's lead fields.
#include "source/solver_core/meg/MDataTimeInverse.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/solver_core/fixture/InverseFixture.h"

#include <gtest/gtest.h>

#include <cmath>

// Exercises the stores and buffers through sequences in which later checks depend on the state
// earlier calls left behind. A store has to be sized before its records can be read, and the
// lookup index -1 stands for the current voxel, which the walk moves. Parameter copies carry
// counts and a separate grid object but no records. The last test fills stores from an EEG and a
// MEG fixture, whose lead fields are laid out differently, and compares single entries exactly.
TEST(MDataTimeInverse, SizingRefusesFewerThanThreeSensorsAndLeavesAnEmptyStore) {
  CMDataTimeInverseqv store;
  EXPECT_EQ(store.getVxlSnsLf4VxlID(-1), nullptr);
  ASSERT_EQ(store.initSrcChbmLf(4, 5, 3), 1);
  // The refused request also discards the 4-voxel store made just before, so after a return of 0
  // the caller has no old records to fall back on.
  EXPECT_EQ(store.initSrcChbmLf(10, 2, 3), 0);
  EXPECT_EQ(store.getVxlSnsLfPt(), nullptr);
  EXPECT_EQ(store.getNumVxl(), 0);
  EXPECT_EQ(store.getNumSns(), 0);
  EXPECT_EQ(store.initSrcChbmLf(0, 5, 3), 0);
  EXPECT_EQ(store.initSrcChbmLf(3, 5, 0), 0);
  ASSERT_EQ(store.initSrcChbmLf(5, 4, 2), 1);
  EXPECT_EQ(store.getNumVxl(), 5);
  EXPECT_EQ(store.getNumSns(), 4);
  EXPECT_EQ(store.getNumLfMnt(), 2);
  // Sizing makes voxel 0 current, which is why -1 resolves to the start of the record array here.
  CFISrcSnsLf* first = store.getVxlSnsLf4VxlID(-1);
  ASSERT_EQ(first, store.getVxlSnsLfPt());
  EXPECT_EQ(first->numSns, 4);
  EXPECT_EQ(first->numLf, 2);
  EXPECT_EQ(store.getVxlSnsLf4VxlID(5), nullptr);
  EXPECT_EQ(store.getVxlSnsLf4VxlID(-2), nullptr);
}

TEST(MDataTimeInverse, TheVoxelWalkWrapsBothWays) {
  CMDataTimeInverseqv store;
  EXPECT_EQ(store.nextVoxID(1), -1);
  ASSERT_EQ(store.initSrcChbmLf(5, 3, 3), 1);
  EXPECT_EQ(store.nextVoxID(0), 4);
  EXPECT_EQ(store.getVxlSnsLf4VxlID(-1), store.getVxlSnsLf4VxlID(4));
  EXPECT_EQ(store.nextVoxID(1), 0);
  // The argument gives a direction and not a distance: 7 moves one step from voxel 0 to voxel 1,
  // just as 1 would.
  EXPECT_EQ(store.nextVoxID(7), 1);
  ASSERT_EQ(store.cleanSrcChnLf(), 1);
  // Because the counts survive cleaning, a non-zero voxel count does not prove that records exist.
  // Code must test the pointer a lookup returns.
  EXPECT_EQ(store.getNumVxl(), 5) << "the counts stay";
  EXPECT_EQ(store.getNumSns(), 3);
  EXPECT_EQ(store.getVxlSnsLf4VxlID(0), nullptr);
  EXPECT_EQ(store.getVxlSnsLf4VxlID(-1), nullptr);
  EXPECT_EQ(store.nextVoxID(1), -1);
}

TEST(MDataTimeInverse, GridMismatchParameterCopiesAndStrengths) {
  CMDataTimeInverseqv a;
  CGrid3D grid;
  grid.width = 2;
  grid.height = 2;
  grid.depth = 2;
  grid.step = 10.0;
  ASSERT_EQ(a.setGrid3D(&grid), 1);
  // The flag is set by hand because the test watches sizing clear it: 2 x 2 x 2 = 8 points agree
  // with 8 voxels and leave it at 1, while 7 voxels reset it to 0.
  a.m_nGridMatches = 1;
  ASSERT_EQ(a.initSrcChbmLf(8, 3, 3), 1);
  EXPECT_EQ(a.m_nGridMatches, 1);
  ASSERT_EQ(a.initSrcChbmLf(7, 3, 3), 1);
  EXPECT_EQ(a.m_nGridMatches, 0) << "7 voxels on a grid of 8 points";
  a.m_nBeamMode = 4;
  a.m_nTotalSns = 120;
  a.m_nNormalSns = 90;
  a.m_nVectorSns = 10;
  a.m_nKeySns = 33;
  a.m_nActLf = 2;
  a.m_nFwdSns = 151;
  CMDataTimeInverseqv b;
  ASSERT_EQ(b.copyDTIparam(a), 1);
  EXPECT_EQ(b.m_nBeamMode, 4);
  EXPECT_EQ(b.m_nTotalSns, 120);
  EXPECT_EQ(b.m_nVectorSns, 10);
  EXPECT_EQ(b.m_nActLf, 2);
  EXPECT_EQ(b.m_nFwdSns, 151);
  EXPECT_EQ(b.getNumSns(), 3);
  EXPECT_EQ(b.m_nKeySns, 60) << "key sensors are not copied";
  EXPECT_EQ(b.getNumVxl(), 0) << "nor the records";
  ASSERT_NE(b.getGrid3D(), nullptr);
  EXPECT_NE(b.getGrid3D(), a.getGrid3D());
  EXPECT_EQ(b.getGrid3D()->step, 10.0);
  // Copying from a store without a grid removes the grid the target already had, so no stale
  // geometry stays beside the new parameters.
  CMDataTimeInverseqv noGrid;
  ASSERT_EQ(b.copyDTIparam(noGrid), 1);
  EXPECT_EQ(b.getGrid3D(), nullptr);

  CFISrcSnsLf* r = a.getVxlSnsLf4VxlID(6);
  r->snsLf[1].lf[0] = 3.0;
  r->snsLf[1].lf[1] = 4.0;
  ASSERT_EQ(a.computLfStrength(), 1);
  // The strength is the root mean square over the three components of one sensor: (9 + 16 + 0) / 3
  // = 8.33, whose root is about 2.89.
  EXPECT_NEAR(r->snsLf[1].strength, std::sqrt(25.0 / 3.0), 1e-15);
  CMDataTimeInverseqv empty;
  EXPECT_EQ(empty.computLfStrength(), 0);
}

TEST(MDataSrcSnsWtsTime, TheWeightStoreSizesWalksAndCopiesItsParameters) {
  CMDataSrcSnsWtsTimeqv w;
  EXPECT_EQ(w.initSrcChbmLf(3, 2, 1), 0);
  ASSERT_EQ(w.initSrcChbmLf(3, 6, 2), 1);
  // One step back from voxel 0 wraps to voxel 2, and the -1 lookup that follows reads that record.
  EXPECT_EQ(w.nextVoxID(0), 2);
  EXPECT_EQ(w.getVxlSnsLf4VxlID(-1)->numSns, 6);
  w.m_nModeParam = 5;
  w.m_nFurtherParam = 9;
  CMDataSrcSnsWtsTimeqv v;
  ASSERT_EQ(v.copySSWTparam(w), 1);
  EXPECT_EQ(v.getNumSns(), 6);
  EXPECT_EQ(v.getNumLfMnt(), 2);
  EXPECT_EQ(v.m_nModeParam, 5);
  EXPECT_EQ(v.m_nFurtherParam, 9);
  EXPECT_EQ(v.getNumVxl(), 0);
}

TEST(InverseBuffers, SizingZeroingAndReplacement) {
  CInvDataSns s;
  EXPECT_EQ(s.initSnsData(-1), 0);
  ASSERT_EQ(s.initSnsData(4), 1);
  s.data[3][2] = 7.0;
  ASSERT_EQ(s.zerobuffer(), 1);
  EXPECT_EQ(s.data[3][2], 0.0);
  CInvDataTim t;
  ASSERT_EQ(t.initTimData(6), 1);
  EXPECT_EQ(t.count, 6);
  EXPECT_EQ(t.index, -1);
  CInvSrcTimMmt m;
  EXPECT_EQ(m.initSrcTimeMoment(0, 5), 0);
  ASSERT_EQ(m.initSrcTimeMoment(2, 5), 1);
  m.moments[1][4] = 2.0;
  // New dimensions replace the 2 x 5 block by a zeroed 3 x 2 one, so pointers into the old moments
  // must not be kept across this call.
  ASSERT_EQ(m.initSrcTimeMoment(3, 2), 1);
  EXPECT_EQ(m.nSrc, 3);
  EXPECT_EQ(m.moments[1][1], 0.0);
  ASSERT_EQ(m.cleanData(), 1);
  EXPECT_EQ(m.moments, nullptr);
}

TEST(InverseFixture, LoadsMnesLeadFieldsIntoTheVoxelRecords) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(eeg, store), 1);
  const std::vector<int64_t> shape = eeg.shape("gain");
  ASSERT_EQ(store.getNumVxl(), shape[1] / 3);
  ASSERT_EQ(store.getNumSns(), shape[0]);
  // Voxel 17, sensor 9, component 2 is gain column 3 x 17 + 2.
  const double* gain = eeg.values("gain");
  // The gain is stored sensor by sensor, so sensor 9 starts at 9 times the column count and 53 is
  // the column within that row.
  EXPECT_EQ(store.getVxlSnsLf4VxlID(17)->snsLf[9].lf[2], gain[9 * shape[1] + 53]);
  // The average reference: every component sums to zero over the electrodes.
  double sum = 0.0, scale = 0.0;
  for (int64_t j = 0; j < store.getNumSns(); ++j) {
    sum += store.getVxlSnsLf4VxlID(100)->snsLf[j].lf[1];
    scale += std::fabs(store.getVxlSnsLf4VxlID(100)->snsLf[j].lf[1]);
  }
  // The bound is relative to the sum of magnitudes, since the rounding left in the sum grows with
  // the size of its terms.
  EXPECT_LT(std::fabs(sum), 1e-12 * scale);
  // Entry 9 is the first coordinate of voxel 3, at three values per voxel; the record holds 1000
  // times the fixture's value.
  EXPECT_NEAR(store.getVxlSnsLf4VxlID(3)->srcDipole.pos[0], 1000.0 * eeg.values("source_pos")[9], 1e-12);
  const inversefixture::Fixture meg("ctf75");
  ASSERT_TRUE(meg.ok()) << meg.error();
  CMDataTimeInverseqv megStore;
  ASSERT_EQ(inversefixture::loadLeadFields(meg, megStore), 1);
  EXPECT_EQ(megStore.getNumSns(), meg.shape("leadfields")[1]);
  // Here the voxel is the first index, then the sensor, then the component, unlike the EEG gain
  // with its sensor rows.
  EXPECT_EQ(megStore.getVxlSnsLf4VxlID(39)->snsLf[71].lf[2], meg.slice("leadfields", 39)[71][2]);
}
