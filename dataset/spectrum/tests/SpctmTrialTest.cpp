/*
 * Checks the settings of a trial's spectrum, the conversion between frequency index and Hz, the
 * time and frequency selection, the summed spectra held per plane kind, and the archive record.
 * The settings are public members, so tests fill them directly and then look at what a call
 * returns and what it changes in the object. For the archive, one helper fills the fields and two
 * others give the matching bytes and expectations; all three number the fields alike and must be
 * changed together.
 */
#include "dataset/spectrum/SpctmTrial.h"

#include "afx/Archive.h"
#include "dataset/spectrum/tests/SpectrumBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using spectrumtest::Bytes;

namespace {

int load(CSpctmTrialqv& s, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return spectrumtest::loadWith(bytes, [&](CArchive& ar) {
    const int r = s.serializeTrlSpctmQv(ar);
    // Taken before the callback ends, while the archive can still be asked. A reader that throws
    // leaves the caller's preset value in place.
    if (remaining) *remaining = ar.GetRemaining();
    return r;
  });
}

// Every setting distinct; base shifts them all, so two fillings never share a value.
void fillSettings(CSpctmTrial& s, int base) {
  // The offsets run from 1 to 38, so two bases must lie more than 38 apart, as 0 and 1000 or 100
  // and 500 do. Fields of type double get a half, which would be lost if one passed through an
  // integer.
  s.m_cmptType = base + 1;
  s.m_spctmClass = base + 2;
  s.m_cmptMode = base + 3;
  s.m_timePt = base + 4;
  s.m_freqPt = base + 5;
  s.m_winLength = base + 6;
  s.m_winBegin = base + 7;
  s.m_winEnd = base + 8;
  s.m_beginOffset = base + 9;
  s.m_beginOffset2 = base + 10;
  s.m_timeStep = base + 11;
  s.m_freqLow = base + 12.5;
  s.m_freqHigh = base + 13.5;
  s.m_logFreq = base + 14;
  s.m_freqStep = base + 15.5;
  s.m_freqRatio = base + 16.5;
  s.m_sampleRate = base + 17.5;
  s.m_sampleRate2 = base + 18.5;
  s.m_analysisValue = base + 19;
  s.m_analysisSetting = base + 20;
  s.m_reserved = base + 21;
  s.m_resultType = base + 22;
  s.m_reserved2 = base + 23;
  s.m_selTimeBegin = base + 24;
  s.m_selTimeEnd = base + 25;
  s.m_selFreqBegin = base + 26;
  s.m_selFreqEnd = base + 27;
  s.m_flagR = base + 28;
  s.m_flagI = base + 29;
  s.m_flagX = base + 30;
  s.m_chnlCount = base + 31;
  s.m_analysisFlag[0] = base + 32;
  s.m_analysisFlag[1] = base + 33;
  s.m_analysisFlag[2] = base + 34;
  s.m_trialCount = base + 35;
  s.m_goodTrialsOnly = base + 36;
  s.m_trialFilter = base + 37;
  s.m_spareFlag = base + 38;
}

// The settings section of fillSettings(base), in archive order.
Bytes settingsBytes(int base) {
  Bytes f;
  f.i32(base + 1).i32(base + 2).i32(base + 3);
  // Offsets 4 to 11 are the fields from m_timePt to m_timeStep, all 64 bits wide. The record ends
  // with offset 37; the spare flag, offset 38, is not stored.
  for (int k = 4; k <= 11; ++k) f.i64(base + k);
  f.f64(base + 12.5).f64(base + 13.5).i32(base + 14);
  f.f64(base + 15.5).f64(base + 16.5).f64(base + 17.5).f64(base + 18.5);
  f.i64(base + 19).i64(base + 20).i32(base + 21).i32(base + 22).i32(base + 23);
  for (int k = 24; k <= 27; ++k) f.i64(base + k);
  f.i32(base + 28).i32(base + 29).i32(base + 30).i64(base + 31);
  f.i32(base + 32).i32(base + 33).i32(base + 34).i64(base + 35).i32(base + 36).i32(base + 37);
  return f;
}

// Settings as archived (all but the spare flag) equal those of fillSettings(base).
void expectSettings(const CSpctmTrial& s, int base) {
  // Because the values differ from field to field, a failure names the mix-up: an m_winBegin of
  // base + 8 received the value of m_winEnd.
  EXPECT_EQ(s.m_cmptType, base + 1);
  EXPECT_EQ(s.m_spctmClass, base + 2);
  EXPECT_EQ(s.m_cmptMode, base + 3);
  EXPECT_EQ(s.m_timePt, base + 4);
  EXPECT_EQ(s.m_freqPt, base + 5);
  EXPECT_EQ(s.m_winLength, base + 6);
  EXPECT_EQ(s.m_winBegin, base + 7);
  EXPECT_EQ(s.m_winEnd, base + 8);
  EXPECT_EQ(s.m_beginOffset, base + 9);
  EXPECT_EQ(s.m_beginOffset2, base + 10);
  EXPECT_EQ(s.m_timeStep, base + 11);
  EXPECT_EQ(s.m_freqLow, base + 12.5);
  EXPECT_EQ(s.m_freqHigh, base + 13.5);
  EXPECT_EQ(s.m_logFreq, base + 14);
  EXPECT_EQ(s.m_freqStep, base + 15.5);
  EXPECT_EQ(s.m_freqRatio, base + 16.5);
  EXPECT_EQ(s.m_sampleRate, base + 17.5);
  EXPECT_EQ(s.m_sampleRate2, base + 18.5);
  EXPECT_EQ(s.m_analysisValue, base + 19);
  EXPECT_EQ(s.m_analysisSetting, base + 20);
  EXPECT_EQ(s.m_reserved, base + 21);
  EXPECT_EQ(s.m_resultType, base + 22);
  EXPECT_EQ(s.m_reserved2, base + 23);
  EXPECT_EQ(s.m_selTimeBegin, base + 24);
  EXPECT_EQ(s.m_selTimeEnd, base + 25);
  EXPECT_EQ(s.m_selFreqBegin, base + 26);
  EXPECT_EQ(s.m_selFreqEnd, base + 27);
  EXPECT_EQ(s.m_flagR, base + 28);
  EXPECT_EQ(s.m_flagI, base + 29);
  EXPECT_EQ(s.m_flagX, base + 30);
  EXPECT_EQ(s.m_chnlCount, base + 31);
  EXPECT_EQ(s.m_analysisFlag[0], base + 32);
  EXPECT_EQ(s.m_analysisFlag[1], base + 33);
  EXPECT_EQ(s.m_analysisFlag[2], base + 34);
  EXPECT_EQ(s.m_trialCount, base + 35);
  EXPECT_EQ(s.m_goodTrialsOnly, base + 36);
  EXPECT_EQ(s.m_trialFilter, base + 37);
}

// A summed-spectrum record without planes whose channel count tells the records apart.
Bytes sumRecord(INT64 channels) {
  Bytes f;
  f.str("SUMCHNLQV").i32(20131220).i64(0).i64(0);
  // Six plane flags of 0 mean that no plane values follow. After the computed flag and the channel
  // count come twelve doubles, as many as the six statistics and the two arrays of three take.
  for (int k = 0; k < 6; ++k) f.i32(0);
  f.i32(1).i64(channels);
  for (int k = 0; k < 12; ++k) f.f64(0);
  return f;
}

}  // namespace

TEST(CSpctmTrial, Defaults) {
  CSpctmTrialqv s;
  EXPECT_EQ(s.getSpctmCmptType(), 1);
  EXPECT_EQ(s.m_cmptMode, 0);
  EXPECT_EQ(s.m_timeStep, 1);
  EXPECT_EQ(s.m_freqStep, 1.0);
  EXPECT_EQ(s.m_sampleRate, 1.0);
  EXPECT_EQ(s.m_sampleRate2, 1.0);
  EXPECT_EQ(s.m_analysisFlag[0], 1);
  EXPECT_EQ(s.m_analysisFlag[1], 0);
  EXPECT_EQ(s.m_analysisFlag[2], 1);
  EXPECT_EQ(s.m_goodTrialsOnly, 1);
  EXPECT_EQ(s.m_trialFilter, 0);
  EXPECT_EQ(s.m_planeName[0], "Real");
  EXPECT_EQ(s.m_planeName[1], "Imaginary");
  EXPECT_EQ(s.m_planeName[2], "Magnitude/Power");
  EXPECT_EQ(s.m_planeName[3], "Angle/Phase");
  EXPECT_EQ(s.getSumChnlSpctmData(3), &s.m_sumChnl[3]);
  // Kinds 0 to 3 are valid. Outside that range the getter returns null, so callers with an
  // unchecked kind must test the pointer.
  EXPECT_EQ(s.getSumChnlSpctmData(4), nullptr);
  EXPECT_EQ(s.getSumChnlSpctmData(-1), nullptr);
}

TEST(CSpctmTrial, FrequencyOfAnIndex) {
  CSpctmTrialqv s;
  s.setSpctmTimePtFreqPt(5, 4, 2);
  s.setTrialFreqRange4Spctm(2, 7);
  s.m_freqRatio = 1.5;
  s.m_freqStep = 0.5;
  struct Case {
    int logFreq;
    INT64 index;
    // On the logarithmic axis the frequency is low * ratio^(index + 1), so index 0 gives 2 * 1.5 =
    // 3 and not the low limit. The linear axis gives low + index * step. An index outside the axis
    // is first moved to its nearest end: 9 becomes 3, which is 2 + 3 * 0.5 = 3.5.
    double hz;
  } cases[] = {
      {1, 0, 3}, {1, 2, 6.75}, {1, 3, 7}, {1, -4, 3},  // 2 x 1.5^4 = 10.125 is limited to 7
      {0, 0, 2}, {0, 3, 3.5},  {0, 9, 3.5},
  };
  for (const Case& c : cases) {
    s.m_logFreq = c.logFreq;
    EXPECT_DOUBLE_EQ(s.getSpctmFreq4FreqIndex(c.index), c.hz) << c.logFreq << " " << c.index;
  }
  s.m_logFreq = 1;
  EXPECT_EQ(s.getTrialSpctmFreqStep(), 1.5);
  s.m_logFreq = 0;
  EXPECT_EQ(s.getTrialSpctmFreqStep(), 0.5);
  double hzB = 0, hzE = 0;
  // The end index is excluded, but an empty range is widened to one step. For 1 to 1 the end
  // frequency is that of index 2, 3 Hz, and the length is 1.
  EXPECT_EQ(s.getTrialSpctmGivenFreqID4Hz(1, 1, hzB, hzE), 1);
  EXPECT_EQ(hzB, 2.5);
  EXPECT_EQ(hzE, 3);
  EXPECT_EQ(s.getTrialSpctmGivenFreqID4Hz(0, 2, hzB, hzE), 2);
  EXPECT_EQ(hzE, 3);
  s.setTrialSpctmSelectFreq(1, 3);
  EXPECT_EQ(s.getTrialSpctmSelectFreqHz(hzB, hzE), 2);
  EXPECT_EQ(hzB, 2.5);
  EXPECT_EQ(hzE, 3.5);
  s.m_freqPt = 0;
  // With no frequency points there is no axis, and -1 is returned, which callers must not take for
  // a frequency.
  EXPECT_EQ(s.getSpctmFreq4FreqIndex(1), -1.0);
}

TEST(CSpctmTrial, IndexOfAFrequency) {
  CSpctmTrialqv s;
  s.setSpctmTimePtFreqPt(1, 10, 1);
  s.setTrialFreqRange4Spctm(2, 20);
  s.m_freqStep = 2;
  s.m_logFreq = 1;  // the linear formula is used anyway
  struct Case {
    double hz;
    // The index is (hz - 2) / 2 rounded down: 19.9 gives 8.95 and so 8. Frequencies beyond the
    // range go to the first or last index.
    INT64 index;
  } cases[] = {{1, 0}, {2, 0}, {3.9, 0}, {4, 1}, {19.9, 8}, {20, 9}, {50, 9}};
  for (const Case& c : cases) EXPECT_EQ(s.getSpctmFreqIndex4Freq(c.hz), c.index) << c.hz;
  // With step 1 the formula gives 19 - 2 = 17 on an axis of ten points, so the result is cut to 9.
  s.m_freqStep = 1;  // an index past the last point stays on the axis
  EXPECT_EQ(s.getSpctmFreqIndex4Freq(19), 9);
  // A step of 0 must not reach the division; the answer is then index 0.
  s.m_freqStep = 0;
  EXPECT_EQ(s.getSpctmFreqIndex4Freq(10), 0);
  s.m_freqPt = 0;
  EXPECT_EQ(s.getSpctmFreqIndex4Freq(30), 0);
}

TEST(CSpctmTrial, SelectionSettersClampAndKeep) {
  CSpctmTrialqv s;
  s.setSpctmTimePtFreqPt(5, 8, 1);
  s.m_selTimeBegin = 2;
  // A negative begin leaves the old begin of 2 unchanged, while an end past the axis is cut to the
  // last time point, 4.
  EXPECT_EQ(s.setTrialSpctmSelectTime(-1, 7), 1);
  EXPECT_EQ(s.m_selTimeBegin, 2);
  EXPECT_EQ(s.m_selTimeEnd, 4);
  s.setTrialSpctmSelectFreq(-5, 3);
  EXPECT_EQ(s.m_selFreqBegin, 0);
  EXPECT_EQ(s.m_selFreqEnd, 3);
  s.setTrialSpctmSelectTimeFreqBB(3, 6);
  EXPECT_EQ(s.m_selTimeBegin, 3);
  EXPECT_EQ(s.m_selFreqBegin, 6);
  // The begins are 3 and 6 at this point, so the ends 1 and -1 would give reversed ranges. Begins
  // therefore have to be set before ends.
  s.setTrialSpctmSelectTimeFreqEE(1, -1);  // each end raised to its begin
  EXPECT_EQ(s.m_selTimeEnd, 3);
  EXPECT_EQ(s.m_selFreqEnd, 6);
  INT64 a = 0, b = 0;
  s.getTrialSpctmSelectTimeFreqBB(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 6);
  s.getTrialSpctmSelectTimeFreqEE(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 6);
}

TEST(CSpctmTrial, SelectionGettersRepairWhatTheyReturn) {
  struct Case {
    INT64 begin, end, count;
    // The two axes repair a reversed selection differently. For begin 4 and end 2, frequency
    // lowers the begin to 2, while time raises the end to 4; both give length 1.
    INT64 freqBegin, freqEnd, freqLength;
    INT64 timeBegin, timeEnd, timeLength;
  } cases[] = {
      {1, 3, 5, 1, 3, 3, 1, 3, 3},
      {-2, 9, 5, 0, 4, 5, 0, 4, 5},
      {4, 2, 5, 2, 2, 1, 4, 4, 1},
      {7, 7, 5, 4, 4, 1, 4, 4, 1},  // a begin beyond the axis follows the end
  };
  for (const Case& c : cases) {
    CSpctmTrialqv s;
    s.setSpctmTimePtFreqPt(c.count, c.count, 1);
    s.m_selFreqBegin = s.m_selTimeBegin = c.begin;
    s.m_selFreqEnd = s.m_selTimeEnd = c.end;
    INT64 b = -9, e = -9;
    // The getter also writes the repaired selection back into the object, as the field checks
    // show, so a call that seems to just read can change the trial.
    EXPECT_EQ(s.getTrialSpctmSelectFreq(b, e), c.freqLength) << c.begin << " " << c.end;
    EXPECT_EQ(b, c.freqBegin);
    EXPECT_EQ(e, c.freqEnd);
    EXPECT_EQ(s.m_selFreqBegin, c.freqBegin);
    EXPECT_EQ(s.getTrialSpctmSelectTime(b, e), c.timeLength) << c.begin << " " << c.end;
    EXPECT_EQ(b, c.timeBegin);
    EXPECT_EQ(e, c.timeEnd);
    EXPECT_EQ(s.m_selTimeEnd, c.timeEnd);
  }
}

TEST(CSpctmTrial, WindowInSamples) {
  CSpctmTrialqv s;
  s.setTrialTimeDataRange4Spctm(100, 139);
  // The length is end minus begin, 139 - 100, without counting both end samples.
  EXPECT_EQ(s.m_winLength, 39);
  s.m_beginOffset = 5;
  s.setSpctmTimePtFreqPt(6, 3, 5);
  INT64 b = 0, e = 0;
  testsupport::MessageBoxRecorder boxes;
  // The offset 5 is taken off both ends, which gives samples 105 to 134. The window counts as
  // consistent when its 30 samples divided by the step 5 equal m_timePt.
  EXPECT_EQ(s.getSelectBE4DrawWave(b, e), 1);  // (134 - 105 + 1) / 5 = 6
  EXPECT_EQ(b, 105);
  EXPECT_EQ(e, 134);
  s.m_timePt = 7;
  EXPECT_EQ(s.getSelectBE4DrawWave(b, e), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "spectral size error!");
  // In this mode the call returns 0 without a message; the box count stays at the one from before.
  s.m_cmptMode = 1;
  EXPECT_EQ(s.isAccumSpctm(), 1);
  EXPECT_EQ(s.getSelectBE4DrawWave(b, e), 0);
  EXPECT_EQ(boxes.count(), 1u);
  // The step is a divisor in the size check, so a 0 is replaced by 1, and the object keeps the
  // corrected value.
  s.m_timeStep = 0;
  s.getSelectBE4DrawWave(b, e);
  EXPECT_EQ(s.m_timeStep, 1);
}

TEST(CSpctmTrial, SummedSpectraThroughTheTrial) {
  CSpctmTrialqv s;
  // The third and fourth arguments are the minimum and maximum, and the last selects the kind. The
  // mean is not touched, and a kind of 4 gives 0.
  EXPECT_EQ(s.setTrialSpctmInfo(1, 2, -3.5, 9.5, 4, 5, 6, 2), 1);
  EXPECT_EQ(s.m_sumChnl[2].m_min, -3.5);
  EXPECT_EQ(s.m_sumChnl[2].m_max, 9.5);
  EXPECT_EQ(s.m_sumChnl[2].m_mean, 0);
  EXPECT_EQ(s.setTrialSpctmInfo(1, 2, -3.5, 9.5, 4, 5, 6, 4), 0);
  EXPECT_EQ(s._checkInitTrlSpctmData(1, 2, 3), 1);
  EXPECT_NE(s.m_sumChnl[1].m_pPlane[0], nullptr);
  EXPECT_EQ(s._checkInitTrlSpctmData(1, 0, 3), 0);
  // A kind outside the four returns 1 although the time count is 0. A result of 1 therefore does
  // not prove that planes exist.
  EXPECT_EQ(s._checkInitTrlSpctmData(7, 0, 3), 1);
  ASSERT_EQ(s._checkInitTrlSpctmData(3, 1, 1), 1);
  // Frees the minimum, mean and maximum planes but keeps the others, such as RMS, so this is no
  // full reset of the summed spectra.
  EXPECT_EQ(s._cleanAll(), 1);
  EXPECT_EQ(s.m_sumChnl[3].m_pPlane[CSumChnlSpctmData::kMax], nullptr);
  EXPECT_NE(s.m_sumChnl[3].m_pPlane[CSumChnlSpctmData::kRms], nullptr);
  EXPECT_EQ(s._cleanSpctmFreqPeaks(), 1);
}

TEST(CSpctmTrialqv, SetParametersCopiesTheComputationSettings) {
  CSpctmTrialqv from, to;
  fillSettings(from, 100);
  fillSettings(to, 500);
  // Gives the target a summed spectrum so that the test can see it cleared: it belongs to the old
  // settings and would not match the copied ones.
  ASSERT_EQ(to.m_sumChnl[0].checkInit(1, 1), 1);
  to.m_sumChnl[0].m_chnlCount = 9;
  ASSERT_EQ(to.setParameters(&from), 1);
  EXPECT_EQ(to.m_cmptType, 101);
  EXPECT_EQ(to.m_spctmClass, 102);
  EXPECT_EQ(to.m_freqRatio, 116.5);
  EXPECT_EQ(to.m_resultType, 122);
  EXPECT_EQ(to.m_selFreqEnd, 127);
  EXPECT_EQ(to.m_flagX, 130);
  // The spare flag is copied here although the archive record leaves it out.
  EXPECT_EQ(to.m_spareFlag, 138);
  // Not copied: channel count, analysis flags, trial count, trial flags.
  EXPECT_EQ(to.m_chnlCount, 531);
  EXPECT_EQ(to.m_analysisFlag[1], 533);
  EXPECT_EQ(to.m_trialCount, 535);
  EXPECT_EQ(to.m_goodTrialsOnly, 536);
  EXPECT_EQ(to.m_trialFilter, 537);
  EXPECT_EQ(to.m_sumChnl[0].m_pPlane[0], nullptr);
  EXPECT_EQ(to.m_sumChnl[0].m_chnlCount, 0);
  EXPECT_EQ(to.setParameters(nullptr), 0);
  to.setChnlRIX(2, 77, 1, 1, 5);
  EXPECT_EQ(to.m_spctmClass, 2);
  EXPECT_EQ(to.m_analysisValue, 77);
  EXPECT_EQ(to.m_flagX, 5);
}

// Archive.

namespace {

std::vector<BYTE> currentFixture() {
  Bytes f;
  f.str("SPCTMTRIALQV").i32(20150707).append(settingsBytes(0));
  // Three summed spectra and three plane names are stored, for kinds 0 to 2. Kind 3 appears in
  // neither list.
  f.append(sumRecord(3)).append(sumRecord(4)).append(sumRecord(5));
  f.str("Re").str("Im").str("Mag");
  return f.b;
}

}  // namespace

TEST(CSpctmTrial09File, CurrentRecordMatchesTheFixture) {
  CSpctmTrialqv s;
  fillSettings(s, 0);
  for (int k = 0; k < 4; ++k) {
    s.m_sumChnl[k].m_computed = 1;
    // Kind 3 gets the count 6 and a name of its own. Neither may show up in the bytes, which the
    // comparison with the fixture proves.
    s.m_sumChnl[k].m_chnlCount = 3 + k;
  }
  s.m_planeName[0] = "Re";
  s.m_planeName[1] = "Im";
  s.m_planeName[2] = "Mag";
  s.m_planeName[3] = "Phase";
  int result = 0;
  EXPECT_EQ(spectrumtest::storeWith([&](CArchive& ar) { return s.serializeTrlSpctmQv(ar); },
                                    &result),
            currentFixture());
  EXPECT_EQ(result, 1);

  CSpctmTrialqv back;
  fillSettings(back, 1000);
  back.m_planeName[3] = "A-name";
  // Gives kind 3 planes before loading, to show what a read does to a kind that has no part in the
  // record.
  ASSERT_EQ(back._checkInitTrlSpctmData(3, 2, 2), 1);
  back.m_sumChnl[3].m_chnlCount = 44;
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(back, currentFixture(), &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  expectSettings(back, 0);
  EXPECT_EQ(back.m_spareFlag, 1038);  // not archived
  EXPECT_EQ(back.m_sumChnl[0].m_chnlCount, 3);
  EXPECT_EQ(back.m_sumChnl[1].m_chnlCount, 4);
  EXPECT_EQ(back.m_sumChnl[2].m_chnlCount, 5);
  EXPECT_EQ(back.m_planeName[0], "Re");
  EXPECT_EQ(back.m_planeName[1], "Im");
  EXPECT_EQ(back.m_planeName[2], "Mag");
  // Kind A is never read: it keeps its values but loses its range planes.
  EXPECT_EQ(back.m_planeName[3], "A-name");
  EXPECT_EQ(back.m_sumChnl[3].m_chnlCount, 44);
  EXPECT_EQ(back.m_sumChnl[3].m_pPlane[CSumChnlSpctmData::kMin], nullptr);
  EXPECT_EQ(back.m_sumChnl[3].m_pPlane[CSumChnlSpctmData::kMean], nullptr);
  EXPECT_EQ(back.m_sumChnl[3].m_pPlane[CSumChnlSpctmData::kMax], nullptr);
  EXPECT_NE(back.m_sumChnl[3].m_pPlane[CSumChnlSpctmData::kPositive], nullptr);
}

TEST(CSpctmTrial09File, OlderVersions) {
  struct Case {
    int version;
    Bytes body;
    int result;
    // Version 20111206 is refused only after its settings are read, so the object has changed
    // although the result is 0. The other refused versions stop right after the version number and
    // leave the settings at 1000 and up.
    bool settingsRead;
    const char* message;  // null: none
  } cases[] = {
      {20120423, Bytes().append(settingsBytes(0)).append(sumRecord(3)).append(sumRecord(4)).append(sumRecord(5)),
       1, true, nullptr},
      {20111206, Bytes().append(settingsBytes(0)), 0, true, "Old file format is not supported!"},
      {20111112, Bytes(), 0, false, "Old file format is not supported!"},
      {20090726, Bytes(), 0, false, "Old file format is not supported!"},
      {20190609, Bytes(), 0, false, "Wrong trial spectral file format!!?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    Bytes rec;
    rec.str("SPCTMTRIALQV").i32(c.version).append(c.body);
    CSpctmTrialqv s;
    fillSettings(s, 1000);
    s.m_planeName[0] = "n0";
    s.m_planeName[1] = "n1";
    s.m_planeName[2] = "n2";
    ULONGLONG remaining = 99;
    EXPECT_EQ(load(s, rec.b, &remaining), c.result) << c.version;
    // The accepted version 20120423 has no plane names after the summed spectra. The reader must
    // not look for them, and the names set before stay.
    EXPECT_EQ(remaining, 0u) << c.version;
    expectSettings(s, c.settingsRead ? 0 : 1000);
    EXPECT_EQ(s.m_planeName[0], "n0") << c.version;
    EXPECT_EQ(s.m_planeName[2], "n2") << c.version;
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << c.version;
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.version;
      EXPECT_EQ(s.m_sumChnl[2].m_chnlCount, 5);
    }
  }
}

TEST(CSpctmTrial09File, RefusedTagAndNestedFailure) {
  {
    testsupport::MessageBoxRecorder boxes;
    CSpctmTrialqv s;
    EXPECT_EQ(load(s, Bytes().str("SPCTMCHNLQV").i32(20150707).b), 0);
    EXPECT_EQ(boxes.last(), "The opened file is not trial data or corrupted!");
  }
  {
    // The second summed spectrum is of an unknown version: the trial record stops there.
    testsupport::MessageBoxRecorder boxes;
    Bytes rec;
    rec.str("SPCTMTRIALQV").i32(20150707).append(settingsBytes(0)).append(sumRecord(3));
    // The bytes of a name follow the bad record. The name must still be the default afterwards,
    // which shows that reading stopped at the failure; the single box shows that the trial adds no
    // message of its own.
    rec.str("SUMCHNLQV").i32(1).str("Re");
    CSpctmTrialqv s;
    EXPECT_EQ(load(s, rec.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), "Wrong trial sum-channel spectrum!!?");
    EXPECT_EQ(s.m_planeName[0], "Real");
  }
  {
    CSpctmTrialqv s;
    Bytes rec;
    // The record ends where the first summed spectrum should begin, so the read throws and does
    // not return 0.
    rec.str("SPCTMTRIALQV").i32(20150707).append(settingsBytes(0));
    EXPECT_THROW(load(s, rec.b), CArchiveException);
  }
}
