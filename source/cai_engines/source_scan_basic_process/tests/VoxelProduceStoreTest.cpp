// The voxel store's raw and radial records, their averaging, the moment values of a record and
// the accumulation divisors.
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include "outside/matrix/Matrix2D.h"
#include "platform/testsupport/TestSupport.h"
#include "source/cai_engines/source_scan_basic_process/DlgMomImgSettings.h"
#include "source/cai_engines/source_scan_basic_process/SrcAcumUnit.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// slices x 2 voxels x 6 values, zero-filled.
void zeroImage(CVolumSourcImagqv& image, int slices) {
  // One slice takes 2 x 1 x 1 x 6 = 12 values, and the trailing () zeroes them. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_EQ(image.setSamTimVxlData(slices, 2, 1, 1, 6, new double[static_cast<size_t>(slices) * 12]()), 1);
}

}  // namespace

TEST(VoxelProduceStore, RadialBestAndClampedSums) {
  CVolumSourcImagqv image;
  zeroImage(image, 2);
  CVoxelProduceStoreqv store;
  double first[2] = {3.0, -1.0};
  ASSERT_EQ(store.srcRadImgStor(6, &image, 2, first), 1);  // voxel 1 of slice 0
  EXPECT_EQ(first[1], 0.0) << "a negative value is clamped in the caller's array";
  double second[2] = {2.0, 4.0};
  ASSERT_EQ(store.srcRadImgStor(6, &image, 2, second), 1);
  // The record holds two bests, then two pairs of sums. After (3, -1) and (2, 4) the bests are 3
  // and 4 and the sums 3 + 2 = 5 and 0 + 4 = 4; without the clamp the second sum would be 3.
  const double* r = image.getTimeVoxelPt() + 6;
  EXPECT_EQ(r[0], 3.0);
  EXPECT_EQ(r[1], 4.0);
  EXPECT_EQ(r[2], 5.0);
  EXPECT_EQ(r[3], 4.0);
  EXPECT_EQ(r[4], 5.0);
  EXPECT_EQ(r[5], 4.0);
  double into[2] = {1.0, 1.0};
  // Two slices hold 24 values, and a record of 6 starting at 20 would need values up to index 25.
  EXPECT_EQ(store.srcRadImgStor(20, &image, 2, into), 0) << "a record past the samples";
  const double raw[3] = {7, 8, 9};
  ASSERT_EQ(store.srcImgStorRaw(12, &image, 3, raw), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[14], 9.0);
  EXPECT_EQ(store.srcImgStorRaw(0, nullptr, 3, raw), 0);
}

TEST(VoxelProduceStore, SumsAreAveragedPerSliceAndEmptySlicesStayZero) {
  CVolumSourcImagqv image;
  zeroImage(image, 3);
  CVoxelProduceStoreqv store;
  for (int s = 0; s < 3; ++s) {
    // Each record is fed once, so its sums equal the values given: 2, 4 and 6 for the first value
    // of slices 0, 1 and 2, and 4 for the second value in each.
    double v[2] = {2.0 * (s + 1), 4.0};
    ASSERT_EQ(store.srcRadImgStor(12 * s + 6, &image, 2, v), 1);
  }
  CSrcAcumUnit unit;
  const double* d = unit.initAcumDivid(5, 3);  // 2, 2, 1 samples per slice
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d[0], 2.0);
  EXPECT_EQ(d[2], 1.0);
  // Slices lie 12 values apart and voxel 1 starts at 6, so its first sum is at 12 * s + 8. Slice 0
  // gives 2 / 2 = 1, slice 1 gives 4 / 2 = 2 for the second sum, and slice 2 gives 6 / 1 = 6.
  ASSERT_EQ(store.srcRadAcumDivid(&image, 1, 12, 2, &unit.divisors()), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[6], 2.0) << "the best is not divided";
  EXPECT_EQ(image.getTimeVoxelPt()[8], 1.0);
  EXPECT_EQ(image.getTimeVoxelPt()[12 + 9], 2.0);
  EXPECT_EQ(image.getTimeVoxelPt()[24 + 8], 6.0);
  ASSERT_NE(unit.initAcumDivid(2, 3), nullptr);  // 1, 1, 0: the last slice got no sample
  // The divisors are now 1, 1 and 0. A divisor of 0 must leave the sum as it is, so slice 2 keeps
  // its 6 instead of becoming infinite.
  ASSERT_EQ(store.srcRadAcumDivid(&image, 1, 12, 2, &unit.divisors()), 1);
  EXPECT_TRUE(std::isfinite(image.getTimeVoxelPt()[24 + 8]));
  EXPECT_EQ(image.getTimeVoxelPt()[24 + 8], 6.0);
  // Here one count serves every slice: 6 / 2 = 3. A count of 0 is refused.
  ASSERT_EQ(store.srcRadAvrg(&image, 1, 12, 2, 2), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[24 + 8], 3.0);
  EXPECT_EQ(store.srcRadAvrg(&image, 1, 12, 2, 0), 0);
  ASSERT_NE(unit.initAcumDivid(10, 2), nullptr);
  EXPECT_EQ(store.srcRadAcumDivid(&image, 1, 12, 2, &unit.divisors()), 0) << "fewer divisors than slices";
  EXPECT_EQ(unit.initAcumDivid(10, 0), nullptr);
}

TEST(AcumUnit, DividesTheSamplesInTurn) {
  CSrcAcumUnit unit;
  // 10 samples dealt in turn to 4 slots give 2 each and one more to the first two, hence 3, 3, 2,
  // 2.
  const double* d = unit.initAcumDivid(10, 4);
  ASSERT_NE(d, nullptr);
  const double expected[4] = {3, 3, 2, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i], expected[i]);
  // The pointer is taken anew from each call. With fewer samples than slots the last slot gets 0,
  // the case the averaging has to skip.
  d = unit.initAcumDivid(3, 4);
  const double fewer[4] = {1, 1, 1, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i], fewer[i]);
  EXPECT_EQ(unit.m_nAcumTotal, 3);
  EXPECT_EQ(unit.m_nAcumSlots, 4);
}

TEST(SrcMomentDirPrcs, MomentValuesByTypeAndCorrelationWeight) {
  CMMatrix2Dqv moments(2, 3);
  moments[1][0] = 3.0;
  moments[1][2] = 4.0;  // S = 25
  CSrcMomentDirPrcsqv p;
  double out[3] = {};
  int64_t room = 3;
  // The magnitude is the root of S over the number of components, sqrt(25 / 3) = 2.887. Type 0
  // gives the components, type 1 the magnitude alone, and type 2 the components divided by it, 3 /
  // 2.887 = 1.039 for the first.
  struct Case {
    int type;
    int64_t count;
    double first, last;
  } cases[] = {{0, 3, 3.0, 4.0}, {1, 1, std::sqrt(25.0 / 3.0), 0.0}, {2, 3, 3.0 / std::sqrt(25.0 / 3.0), 4.0 / std::sqrt(25.0 / 3.0)}};
  for (const Case& c : cases) {
    p.m_nMomImgType = c.type;
    ASSERT_EQ(p.mom2SrcImg(&moments, 1, room, out), c.count) << c.type;
    EXPECT_NEAR(out[0], c.first, 1e-15);
    // Type 1 writes a single value, so out[2] says nothing about it and is not checked.
    if (c.count == 3) {
      EXPECT_NEAR(out[2], c.last, 1e-15);
    }
    ASSERT_EQ(p.mom2SrcImg_crl(&moments, 1, room, out, 0.5), c.count);
    // The weight is the square of the correlation: 0.5 turns 3 into 0.75. A negative correlation
    // has to be caught before squaring, or -0.5 would weigh 0.25 as well.
    EXPECT_NEAR(out[0], 0.25 * c.first, 1e-15);
    ASSERT_EQ(p.mom2SrcImg_crl(&moments, 1, room, out, -0.5), c.count);
    EXPECT_EQ(out[0], 0.0) << "a negative correlation weighs 0";
  }
  p.m_nMomImgType = 2;
  double zero[3] = {9, 9, 9};
  // A zero moment has no magnitude to divide by. The plain form writes zeros, while the weighted
  // form below returns the same count of 3 and leaves the output untouched.
  EXPECT_EQ(p.mom2SrcImg(&moments, 0, room, zero), 3);
  EXPECT_EQ(zero[0], 0.0);
  double untouched[3] = {9, 9, 9};
  EXPECT_EQ(p.mom2SrcImg_crl(&moments, 0, room, untouched, 1.0), 3);
  EXPECT_EQ(untouched[0], 9.0) << "no orientation of a zero moment";
  // The room left in the output bounds what is written: nothing lands past it.
  for (int type : {0, 1, 2}) {
    p.m_nMomImgType = type;
    for (const int64_t given : {int64_t{0}, int64_t{2}}) {
      int64_t left = given;
      // The array is one longer than the three components, so tight[left] is a valid marker just
      // past the room; it must still read 7 afterwards.
      double tight[4] = {7, 7, 7, 7};
      const int64_t expected = type == 1 ? std::min<int64_t>(left, 1) : left;
      EXPECT_EQ(p.mom2SrcImg(&moments, 1, left, tight), expected) << type << " room " << left;
      EXPECT_EQ(tight[left], 7.0) << type << " room " << left;
      double tightCrl[4] = {7, 7, 7, 7};
      EXPECT_EQ(p.mom2SrcImg_crl(&moments, 1, left, tightCrl, 1.0), expected) << type << " room " << left;
      EXPECT_EQ(tightCrl[left], 7.0) << type << " room " << left;
      EXPECT_EQ(left, given) << "room is not written";
    }
  }
  p.m_nMomImgType = 2;
  double partOrient[3] = {7, 7, 7};
  int64_t two = 2;
  ASSERT_EQ(p.mom2SrcImg(&moments, 1, two, partOrient), 2);
  // With room for two values the divisor is still 2.887, from all three components; the two
  // written ones alone would give sqrt(9 / 3) = 1.732.
  EXPECT_NEAR(partOrient[0], 3.0 / std::sqrt(25.0 / 3.0), 1e-15) << "the magnitude still spans every component";
  p.m_nMomImgType = 5;
  EXPECT_EQ(p.mom2SrcImg(&moments, 1, room, out), 0);
  EXPECT_EQ(p.mom2SrcImg(&moments, 2, room, out), 0);
  const double pp[2] = {0.0, 2.0}, q[2] = {5.0, 4.0};
  EXPECT_NEAR(CSrcMomentDirPrcs::getRadMom(2, pp, q), std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(CSrcMomentDirPrcs::getRadMom2(2, pp, q), 1.0, 1e-15);
  EXPECT_NEAR(CSrcMomentDirPrcs::getRadMom3(2, pp, q), (2.0 + 8.0) / 2.0 / 2.0, 1e-15);
}

TEST(DlgMomImgSettings, TheTypeTakesEffectAtOnceTheCheckOnOk) {
  CSrcMomentDirPrcsqv p;
  ASSERT_EQ(p.showDlgMomImgSetting(), 1);
  CDlgMomImgSettings& d = *p.getDlgMomImg();
  using D = CDlgMomImgSettings;
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_MOM_TYPE).size(), 3u);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_MOM_TYPE), 1);
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_MATCH_CORRECT), 1);
  testsupport::chooseItem(d, D::IDC_MOM_TYPE, 2);
  testsupport::setChecked(d, D::IDC_MATCH_CORRECT, 0);
  testsupport::clickButton(d, IDCANCEL);
  // Choosing a type writes through to the object at once, so Cancel does not undo it, while the
  // check box is read only on OK and keeps its 1 here.
  EXPECT_EQ(p.m_nMomImgType, 2) << "a new type stays after Cancel";
  EXPECT_EQ(p.m_bMatchCorrect, 1);
  ASSERT_EQ(p.showDlgMomImgSetting(), 1);
  // The second showing uses the same dialog object, which keeps the reference d valid for the
  // steps below.
  EXPECT_EQ(p.getDlgMomImg(), &d);
  testsupport::setChecked(d, D::IDC_MATCH_CORRECT, 0);
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(p.m_bMatchCorrect, 0);
  CSrcMomentDirPrcsqv copy(p);
  EXPECT_EQ(copy.getDlgMomImg(), nullptr) << "one owner of the dialog";
  EXPECT_EQ(copy.m_nMomImgType, 2);
}
