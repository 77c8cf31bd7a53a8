// Lead-field records and holders: sizing, deep copies, strengths and the SVD load.
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/LUDecomp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the lead-field storage at two levels: one sensor's record of values, and the per-source
// holder that owns an array of such records plus optional decompositions. Each test sizes an
// object first, because setters and computations on an unsized one return 0, then writes
// distinctive values and reads them back. Copies are tested by changing the original afterwards,
// and the last test carries a holder's records into its SVD input matrix.
TEST(FISnsLf, SizingKeepsValuesOnlyForTheSameCount) {
  CFISnsLf r;
  ASSERT_EQ(r.initLf(3), 1);
  ASSERT_EQ(r.setLf(2, 7.0), 1);
  ASSERT_EQ(r.initLf(3), 1);
  EXPECT_EQ(r.getLf(2), 7.0);
  // A different count clears the values, and index 2, now past the end, reads as 0 instead of
  // failing.
  ASSERT_EQ(r.initLf(2), 1);
  EXPECT_EQ(r.getLf(0), 0.0);
  EXPECT_EQ(r.getLf(1), 0.0);
  EXPECT_EQ(r.getLf(2), 0.0);
  // Size 0 succeeds and releases the array; the setter and both computations then return 0.
  ASSERT_EQ(r.initLf(0), 1);
  EXPECT_EQ(r.lf, nullptr);
  EXPECT_EQ(r.setLf(0, 1.0), 0);
  EXPECT_EQ(r.computLfStength(), 0);
  EXPECT_EQ(r.strength, 1.0);
  EXPECT_EQ(r.applyGain2Lf(2.0), 0);

  r.initLf(2);
  r.setLf(0, 3.0);
  r.setLf(1, 4.0);
  ASSERT_EQ(r.computLfStength(), 1);
  // The strength is the root mean square, not the norm: (9 + 16) / 2 = 12.5.
  EXPECT_NEAR(r.strength, std::sqrt(12.5), 1e-15);
  r.bcmp = 5.0;
  CFISnsLf copy;
  copy = r;
  r.setLf(1, -1.0);
  EXPECT_EQ(copy.getLf(1), 4.0);
  EXPECT_EQ(copy.bcmp, 5.0);
  CFISnsLf empty;
  copy = empty;
  EXPECT_EQ(copy.numLf, 0);
  EXPECT_EQ(copy.lf, nullptr);
}

TEST(FISrcSnsLf, InitResetsFlagsAndRefusesEmptySizes) {
  CFISrcSnsLf h;
  h.inUse = 0;
  h.coordState = 1;
  h.frame.count = 3;
  ASSERT_NE(h.initSrcSvdData(4, 3), nullptr);
  // Refused sizes still reset the holder: flags and frame return to their defaults and the SVD
  // made above is dropped.
  EXPECT_EQ(h.initSnsLfx(0, 3), 0);
  EXPECT_EQ(h.inUse, 1);
  EXPECT_EQ(h.coordState, 0);
  EXPECT_EQ(h.frame.count, 0);
  EXPECT_EQ(h.svd, nullptr);

  ASSERT_EQ(h.initSnsLfx(4, 3), 1);
  EXPECT_EQ(h.checkSnsLf(4, 3), 1);
  EXPECT_EQ(h.checkSnsLf(4, 2), 0);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(h.snsLf[j].numLf, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(h.snsLf[j].getLf(k), 0.0);
  }
  // A record resized on its own leaves the holder's other records intact.
  ASSERT_EQ(h.snsLf[1].initLf(5), 1);
  h.snsLf[2].setLf(2, 9.0);
  // The fill follows each record's own count, so index 4 of the five-value record is reached too.
  EXPECT_EQ(h.resetAllSnsLf2V(1.5), 1);
  EXPECT_EQ(h.snsLf[1].getLf(4), 1.5);
  EXPECT_EQ(h.snsLf[2].getLf(2), 1.5);
  EXPECT_EQ(h.resetAllSnsBcmp2V(2.0), 1);
  EXPECT_EQ(h.snsLf[3].bcmp, 2.0);
  EXPECT_EQ(h.isVoxOut(), 0);
  h.inUse = 0;
  EXPECT_EQ(h.isVoxOut(), 1);
}

TEST(FISrcSnsLf, AssignmentCopiesDeeplyAndFollowsTheDecompositions) {
  CFISrcSnsLf a, b;
  ASSERT_EQ(a.initSnsLfx(3, 2), 1);
  a.snsLf[2].setLf(1, 6.0);
  a.srcDipole.pos[0] = 11.0;
  a.inUse = 0;
  // With -1 for both sizes the holder's own 3 by 2 applies, which makes [2][1] the last cell.
  ASSERT_NE(a.initSrcSvdData(-1, -1), nullptr);
  a.svd->m_U[2][1] = 8.0;
  a.lu = new CDataLUqv;
  b = a;
  a.snsLf[2].setLf(1, -6.0);
  a.svd->m_U[2][1] = -8.0;
  EXPECT_EQ(b.snsLf[2].getLf(1), 6.0);
  ASSERT_NE(b.svd, nullptr);
  EXPECT_NE(b.svd, a.svd);
  EXPECT_EQ(b.svd->m_U[2][1], 8.0);
  EXPECT_NE(b.lu, nullptr);
  EXPECT_EQ(b.srcDipole.pos[0], 11.0);
  EXPECT_EQ(b.inUse, 0);

  CFISrcSnsLf none;
  b = none;
  EXPECT_EQ(b.svd, nullptr);
  EXPECT_EQ(b.lu, nullptr);
  EXPECT_EQ(b.snsLf, nullptr);
  EXPECT_EQ(b.numSns, 0);

  // copySrcInfo takes frame, dipole and flags only.
  CFISrcSnsLf c;
  // Five sensors against three in the source, so a copied record array would show in numSns.
  ASSERT_EQ(c.initSnsLfx(5, 3), 1);
  ASSERT_EQ(c.copySrcInfo(&a), 1);
  EXPECT_EQ(c.srcDipole.pos[0], 11.0);
  EXPECT_EQ(c.inUse, 0);
  EXPECT_EQ(c.numSns, 5);
  EXPECT_EQ(c.svd, nullptr);
  EXPECT_EQ(c.copySrcInfo(nullptr), 0);
}

TEST(FISrcSnsLf, TheLeadFieldLoadsIntoTheSvdInput) {
  testsupport::MessageBoxRecorder boxes;
  CFISrcSnsLf h;
  ASSERT_EQ(h.initSnsLfx(4, 3), 1);
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 3; ++k) h.snsLf[j].setLf(k, 10 * j + k);
  ASSERT_EQ(h.setleadfield2SVDu(), 1);
  // Rows are sensors and columns are components: 10 * 3 + 2 = 32.
  EXPECT_EQ(h.svd->m_U[3][2], 32.0);
  EXPECT_EQ(h.svd->m_decomposed, 0);
  ASSERT_EQ(h.computSrcLfStength(), 1);
  EXPECT_NEAR(h.snsLf[1].strength, std::sqrt((100.0 + 121 + 144) / 3), 1e-12);

  CFISrcSnsLf thin;
  ASSERT_EQ(thin.initSnsLfx(2, 3), 1);
  EXPECT_EQ(thin.setleadfield2SVDu(), 0);  // fewer rows than columns
  EXPECT_EQ(boxes.last(), CString("Rows must be >= than columns"));
  CFISrcSnsLf empty;
  EXPECT_EQ(empty.setleadfield2SVDu(), 0);
}
