/*
 * Checks a trial's defaults, its lookup of summed records by part, and its copying. The trial
 * holds four records, one per part, and getSumChnlFreqData hands out pointers into that array. The
 * copy test sizes and changes records through those pointers to show that copies share no arrays.
 */
#include "dsp/math/frequency_data/FreqDataTrial.h"

#include <gtest/gtest.h>

TEST(CFreqDataTrial, NewTrialDefaults) {
  const CFreqDataTrialqv t;
  EXPECT_EQ(t.m_kind, 0);
  for (INT64 v : {t.m_size, t.m_halfSize, t.m_winLength, t.m_winStart, t.m_winEnd, t.m_reserved64a, t.m_reserved64b,
                  t.m_trigShift, t.m_chnlInTrial, t.m_reserved64c, t.m_reserved64d, t.m_reserved64e, t.m_trialCount})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(t.m_recSampleRate, 1.0);
  EXPECT_EQ(t.m_sampleRate, 1.0);
  const int ints[] = {t.m_reserved32a, t.m_reserved32b, t.m_goodChnl,    t.m_visibleChnl, t.m_chnlType,
                      t.m_goodTrial,   t.m_recordedTrial, t.m_reserved32c, t.m_reserved32d, t.m_reserved32e,
                      t.m_reserved32f};
  // Same order as ints above: the three ones belong to m_goodChnl, m_chnlType and m_goodTrial.
  const int want[] = {0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(ints[i], want[i]) << i;
  EXPECT_EQ(t.m_partName[0], "Real");
  EXPECT_EQ(t.m_partName[1], "Imaginary");
  EXPECT_EQ(t.m_partName[2], "Magnitude/Power");
  EXPECT_EQ(t.m_partName[3], "Angle/Phase");
  for (const auto& s : t.m_sumChnlFreqData) EXPECT_EQ(s.m_nFreq, 0);
}

TEST(CFreqDataTrial, SummedRecordOfEachPartOnly) {
  CFreqDataTrialqv t;
  for (int part = 0; part < 4; ++part) EXPECT_EQ(t.getSumChnlFreqData(part), &t.m_sumChnlFreqData[part]) << part;
  // Parts outside 0..3 give null, so callers need to check the pointer before using it.
  for (int part : {-1, 4, 100}) EXPECT_EQ(t.getSumChnlFreqData(part), nullptr) << part;
}

TEST(CFreqDataTrial, CopyDuplicatesTheRecords) {
  CFreqDataTrialqv src;
  src.m_kind = 2;
  src.m_size = 1024;
  src.m_sampleRate = 600;
  src.m_chnlType = 5;
  src.m_partName[3] = "Phase";
  ASSERT_EQ(src.getSumChnlFreqData(2)->checkInit(3), 1);
  src.getSumChnlFreqData(2)->m_maxF[1] = 8;

  CFreqDataTrialqv copy(src);
  CFreqDataTrialqv assigned;
  // Assignment has to replace this 9-point record with the source's 3 points.
  assigned.getSumChnlFreqData(2)->checkInit(9);
  assigned = src;
  for (CFreqDataTrialqv* c : {&copy, &assigned}) {
    EXPECT_EQ(c->m_kind, 2);
    EXPECT_EQ(c->m_size, 1024);
    EXPECT_EQ(c->m_sampleRate, 600);
    EXPECT_EQ(c->m_chnlType, 5);
    EXPECT_EQ(c->m_partName[3], "Phase");
    CSumChnlFreqData2Trialqv* s = c->getSumChnlFreqData(2);
    ASSERT_EQ(s->m_nFreq, 3);
    EXPECT_NE(s->m_maxF, src.getSumChnlFreqData(2)->m_maxF);
    EXPECT_EQ(s->m_maxF[1], 8);
    // Writing -1 through the copy must leave the source's 8 alone.
    s->m_maxF[1] = -1;
    EXPECT_EQ(src.getSumChnlFreqData(2)->m_maxF[1], 8);
  }
}
