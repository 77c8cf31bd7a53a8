/*
 * Checks the life cycle of the record: empty on construction, sized by checkInit, emptied by
 * clean, and deep-copied by constructor and assignment. Most tests start from filled(), whose
 * values differ from field to field, so a value that lands in the wrong field shows up. arrays()
 * gathers the six pointers so that one loop can check them all; it must be called again after
 * anything that may reallocate, since it copies the pointers as they are at that moment.
 */
#include "dsp/math/frequency_data/SumChnlFreqData2Trial.h"

#include <gtest/gtest.h>

#include <climits>

#include <vector>

namespace {

// The six arrays in field order.
void arrays(const CSumChnlFreqData2Trial& s, double** out) {
  double* const list[] = {s.m_minF, s.m_meanF, s.m_maxF, s.m_posF, s.m_negF, s.m_rmsF};
  for (int i = 0; i < 6; ++i) out[i] = list[i];
}

// A filled record: every array and statistic distinct.
CSumChnlFreqData2Trialqv filled() {
  CSumChnlFreqData2Trialqv s;
  EXPECT_EQ(s.checkInit(2), 1);
  double* a[6];
  arrays(s, a);
  // Array k holds 10k + 1 and 10k + 2, which is where the literals in the tests come from:
  // m_meanF[0] is 10 + 0 + 1 = 11 and m_rmsF[1] is 50 + 1 + 1 = 52.
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i < 2; ++i) a[k][i] = 10 * k + i + 1;
  s.m_valid = 1;
  s.m_nChnl = 64;
  s.m_maxAll = 9;
  s.m_meanAll = 5;
  s.m_minAll = 1;
  s.m_posAll = 6;
  s.m_negAll = -4;
  s.m_rmsAll = 7;
  s.m_reserved1 = 101;
  s.m_reserved2 = 102;
  s.m_reserved3 = 103;
  s.m_reserved4 = 104;
  s.m_reserved5 = 105;
  s.m_reserved6 = 106;
  return s;
}

}  // namespace

TEST(CSumChnlFreqData2Trial, NewRecordIsEmpty) {
  CSumChnlFreqData2Trialqv s;
  double* a[6];
  arrays(s, a);
  for (double* p : a) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(s.m_nFreq, 0);
  EXPECT_EQ(s.m_valid, 0);
  EXPECT_EQ(s.m_nChnl, 0);
  EXPECT_EQ(s.m_rmsAll, 0);
  EXPECT_EQ(s.m_reserved1, 0);
  EXPECT_EQ(s.m_reserved6, 0);
}

TEST(CSumChnlFreqData2Trial, CheckInitKeepsAnUnchangedSizeAndCleansOnAnother) {
  CSumChnlFreqData2Trialqv s = filled();
  ASSERT_EQ(s.checkInit(2), 1);
  EXPECT_EQ(s.m_rmsF[1], 52);
  EXPECT_EQ(s.m_valid, 1);
  EXPECT_EQ(s.m_reserved4, 104);

  ASSERT_EQ(s.checkInit(3), 1);
  EXPECT_EQ(s.m_nFreq, 3);
  double* a[6];
  arrays(s, a);
  for (double* p : a) EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(s.m_valid, 0);
  EXPECT_EQ(s.m_nChnl, 0);
  EXPECT_EQ(s.m_maxAll, 0);
  // A change of size keeps the first three reserved values and zeroes the later ones, as clean()
  // does.
  EXPECT_EQ(s.m_reserved3, 103);
  EXPECT_EQ(s.m_reserved4, 0);
}

TEST(CSumChnlFreqData2Trial, CheckInitFailsWithoutPointsOrMemory) {
  // Two sizes hold no point; 2^45 doubles would take 2^48 bytes per array, and the byte count for
  // LLONG_MAX doubles does not fit in 64 bits.
  for (INT64 n : {INT64{0}, INT64{-1}, INT64{1} << 45, INT64{LLONG_MAX}}) {
    CSumChnlFreqData2Trialqv s = filled();
    EXPECT_EQ(s.checkInit(n), 0) << n;
    EXPECT_EQ(s.m_nFreq, 0) << n;
    double* a[6];
    arrays(s, a);
    for (double* p : a) EXPECT_EQ(p, nullptr) << n;
    EXPECT_EQ(s.m_reserved2, 102);
  }
}

TEST(CSumChnlFreqData2Trial, CleanKeepsTheFirstThreeReservedValues) {
  CSumChnlFreqData2Trialqv s = filled();
  EXPECT_EQ(s.clean(), 1);
  double* a[6];
  arrays(s, a);
  for (double* p : a) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(s.m_nFreq, 0);
  EXPECT_EQ(s.m_valid, 0);
  EXPECT_EQ(s.m_nChnl, 0);
  for (double v : {s.m_maxAll, s.m_meanAll, s.m_minAll, s.m_posAll, s.m_negAll, s.m_rmsAll}) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.m_reserved1, 101);
  EXPECT_EQ(s.m_reserved2, 102);
  EXPECT_EQ(s.m_reserved3, 103);
  EXPECT_EQ(s.m_reserved4, 0);
  EXPECT_EQ(s.m_reserved5, 0);
  EXPECT_EQ(s.m_reserved6, 0);
}

TEST(CSumChnlFreqData2Trial, CopiesAreIndependentAndSelfAssignmentKeepsAll) {
  CSumChnlFreqData2Trialqv src = filled();
  CSumChnlFreqData2Trialqv constructed(src);
  CSumChnlFreqData2Trialqv assigned;
  // The target already holds arrays of another size, so the assignment has to replace them and not
  // just fill them.
  assigned.checkInit(5);
  assigned = src;
  for (CSumChnlFreqData2Trialqv* c : {&constructed, &assigned}) {
    double* a[6];
    double* b[6];
    arrays(*c, a);
    arrays(src, b);
    for (int k = 0; k < 6; ++k) {
      EXPECT_NE(a[k], b[k]);
      EXPECT_EQ(std::vector<double>(a[k], a[k] + 2), std::vector<double>(b[k], b[k] + 2)) << k;
    }
    EXPECT_EQ(c->m_nFreq, 2);
    EXPECT_EQ(c->m_nChnl, 64);
    EXPECT_EQ(c->m_negAll, -4);
    EXPECT_EQ(c->m_reserved6, 106);
    c->m_meanF[0] = -100;
    EXPECT_EQ(src.m_meanF[0], 11);
  }
  // Both sides are the same object here: an assignment that freed its arrays before copying would
  // lose the values.
  CSumChnlFreqData2Trialqv& alias = src;
  src = alias;
  EXPECT_EQ(src.m_nFreq, 2);
  ASSERT_NE(src.m_rmsF, nullptr);
  EXPECT_EQ(src.m_rmsF[1], 52);
  EXPECT_EQ(src.m_reserved5, 105);
}
