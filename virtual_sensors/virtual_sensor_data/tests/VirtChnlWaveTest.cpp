/*
 * Checks how a virtual channel wave behaves in memory. Most tests turn on its two sample arrays:
 * the working one, which may be edited, and the raw one, from which reverseRawData restores it and
 * into which backupData copies it. Getters, selections and measures read the working array, and
 * the fast-draw bins are built from it and go stale when it is replaced. The last tests cover the
 * sensor record, which decides a wave's head groups, its kind and its relation to other waves.
 */
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include "afx/Event.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<double> ramp(int n, double start = 0.5) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = start + i;
  return v;
}

// setVirtSnsParamqv refuses a wave that already has a sensor, so the old one is removed first;
// without that a second call on the same wave would fail. The wave keeps a copy, so the local p
// may go.
void setParam(CVirtChnlWaveqv& w, double x, double y, double z, int kind = 1, INT64 link = 0) {
  CVirtSnsParamqv p;
  p.location[0] = x;
  p.location[1] = y;
  p.location[2] = z;
  p.kind = kind;
  p.linkID = link;
  w._cleanVirtSnsParam();
  ASSERT_EQ(w.setVirtSnsParamqv(&p), 1);
}

}  // namespace

TEST(VirtChnlWave, Defaults) {
  CVirtChnlWaveqv w;
  EXPECT_EQ(w.getTotalSample(), 0);
  EXPECT_EQ(w.getDataWave(), nullptr);
  EXPECT_EQ(w.shown, 1);
  EXPECT_EQ(w.good, 1);
  LOGPEN lp;
  ASSERT_EQ(w.pen.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, 0u);
  EXPECT_EQ(w.getCurrentV(-1), 0.0);
  EXPECT_EQ(w.getLocation(), nullptr);
}

TEST(VirtChnlWave, AddDataFillsBothArrays) {
  CVirtChnlWaveqv w;
  const auto seven = ramp(7);
  ASSERT_EQ(w.addData(7, seven.data()), 7);
  w.currentSample = 3;
  const auto five = ramp(5, 10);
  // A count of 0 or a null source is refused before anything changes: the seven samples and
  // currentSample 3 stay.
  EXPECT_EQ(w.addData(0, five.data()), 0);
  EXPECT_EQ(w.addData(5, nullptr), 0);
  EXPECT_EQ(w.getTotalSample(), 7);
  EXPECT_EQ(w.currentSample, 3);
  EXPECT_EQ(w.addData(5, five.data()), 5);
  EXPECT_EQ(w.totalSamples, 5);
  EXPECT_EQ(w.backupCount, 5);
  EXPECT_EQ(w.currentSample, 0);
  EXPECT_EQ(w.samples[4], 14);
  EXPECT_EQ(w.backupSamples[4], 14);
  EXPECT_NE(w.samples, w.backupSamples);

  const int ints[3] = {-2, 0, 9};
  EXPECT_EQ(w.addDataL(3, ints), 3);
  EXPECT_EQ(w.samples[0], -2.0);
  EXPECT_EQ(w.backupSamples[2], 9.0);
  EXPECT_EQ(w.addDataL(3, nullptr), 0);
}

// A refused array leaves the wave exactly as it was (no half-replaced arrays).
TEST(VirtChnlWave, AllocationFailuresKeepTheWave) {
  CVirtChnlWaveqv w;
  const auto seven = ramp(7);
  ASSERT_EQ(w.addData(7, seven.data()), 7);
  const auto five = ramp(5, 10);
  struct Case {
    const char* what;
    // Number of allocations let through before one fails. With 1 the working array is obtained and
    // the raw copy is refused, so the new working array must not have been put in place yet.
    int skip;
  } cases[] = {{"working array", 0}, {"raw copy", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    {
      allocfail::FailNothrowAllocation fail(c.skip);
      EXPECT_EQ(w.addData(5, five.data()), 0);
    }
    {
      allocfail::FailNothrowAllocation fail(c.skip);
      EXPECT_EQ(w.initData(5), nullptr);
    }
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
    EXPECT_EQ(w.totalSamples, 7);
    EXPECT_EQ(w.backupCount, 7);
    EXPECT_EQ(w.samples[6], 6.5);
    EXPECT_EQ(w.backupSamples[6], 6.5);
  }
  testsupport::MessageBoxRecorder boxes;
  auto* taken = new double[3]{1, 2, 3};
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(w.setSizeData(3, taken), 0);
  }
  EXPECT_EQ(boxes.last(), CString("There is not enough memory for backup data!"));
  EXPECT_EQ(w.totalSamples, 7);
  delete[] taken;  // not taken over after the failure
}

TEST(VirtChnlWave, InitSetSizeAndUpdate) {
  CVirtChnlWaveqv w;
  EXPECT_EQ(w.initData(0), nullptr);
  double* p = w.initData(4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, w.samples);
  EXPECT_EQ(p[3], 0.0);
  EXPECT_EQ(w.backupCount, 4);

  auto* values = new double[3]{4, 5, 6};
  EXPECT_EQ(w.setSizeData(3, values), 3);
  EXPECT_EQ(w.samples, values);
  EXPECT_EQ(w.backupSamples[2], 6);
  EXPECT_EQ(w.setSizeData(0, nullptr), 0);
  EXPECT_EQ(w.samples, values);

  // The wave's own work array handed back (the work becomes the new backup) stays alive, and so
  // does its backup array handed in; the sanitizer build sees any read of a freed array.
  w.samples[1] = 50;
  EXPECT_EQ(w.setSizeData(3, w.getDataWave()), 3);
  EXPECT_EQ(w.samples, values);
  EXPECT_EQ(w.samples[1], 50);
  EXPECT_EQ(w.backupSamples[1], 50);
  // The raw array becomes the working one, so the wave needs a new array for the raw copy; sharing
  // one would let edits reach both.
  double* backup = w.backupSamples;
  EXPECT_EQ(w.setSizeData(3, backup), 3);
  EXPECT_EQ(w.samples, backup);
  EXPECT_EQ(w.samples[2], 6);
  EXPECT_NE(w.backupSamples, backup);
  EXPECT_EQ(w.backupSamples[2], 6);

  const int ints[3] = {7, 8, 9};
  // Needs exactly as many values as the wave has samples: 2 is refused and 3 accepted. It changes
  // the working array alone, so backupSamples[0] is still 4.
  EXPECT_EQ(w.updateHDTrialDataL(2, ints), 0);
  EXPECT_EQ(w.updateHDTrialDataL(3, nullptr), 0);
  EXPECT_EQ(w.updateHDTrialDataL(3, ints), 1);
  EXPECT_EQ(w.samples[0], 7);
  EXPECT_EQ(w.backupSamples[0], 4);

  // false drops the working array and keeps the raw one, from which reverseRawData can build it
  // again: samples[2] is then the raw 6, not the 9 written just before. true drops both, and
  // nothing is left to restore.
  EXPECT_EQ(w._cleanTimeDataC(false), 1);
  EXPECT_EQ(w.samples, nullptr);
  EXPECT_EQ(w.totalSamples, 0);
  EXPECT_EQ(w.backupCount, 3);
  EXPECT_EQ(w.reverseRawData(), 1);
  EXPECT_EQ(w.samples[2], 6);
  EXPECT_EQ(w._cleanTimeDataC(true), 1);
  EXPECT_EQ(w.backupSamples, nullptr);
  EXPECT_EQ(w.reverseRawData(), 0);
  EXPECT_EQ(w.backupData(), 0);
}

TEST(VirtChnlWave, ReverseAndBackup) {
  CVirtChnlWaveqv w;
  const auto five = ramp(5);
  ASSERT_EQ(w.addData(5, five.data()), 5);
  for (int i = 0; i < 5; ++i) w.samples[i] *= -3;
  w.currentSample = 9;
  EXPECT_EQ(w.reverseRawData(), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.samples[i], five[static_cast<size_t>(i)]);
  // The position 9 lay past the five samples, so it was moved to the last index, 4.
  EXPECT_EQ(w.currentSample, 4);

  w.samples[1] = 100;
  // Makes the edited samples the new raw data, so the later restore gives 100 and not the 1.5
  // first added.
  EXPECT_EQ(w.backupData(), 1);
  w.samples[1] = 0;
  EXPECT_EQ(w.reverseRawData(), 1);
  EXPECT_EQ(w.samples[1], 100);
}

TEST(VirtChnlWave, ValueGettersAndSelection) {
  CVirtChnlWaveqv w;
  INT64 s = 0, e = 0;
  EXPECT_EQ(w.checkSelect(s, e, true), 0);
  const auto ten = ramp(10);
  ASSERT_EQ(w.addData(10, ten.data()), 10);
  w.currentSample = 2;
  // -1 stands for the current sample, here index 2, while other values out of range go to the
  // nearest end: 1000 reads 9.5 and -5 reads 0.5. getSelectV takes the mean: indices 0 to 3 give 8
  // / 4 = 2, and 8..40 is cut to 8..9, giving 9. A reversed range gives 0.
  EXPECT_EQ(w.getCurrentV(-1), 2.5);
  EXPECT_EQ(w.getCurrentV(1000), 9.5);
  EXPECT_EQ(w.getCurrentV(-5), 0.5);
  EXPECT_DOUBLE_EQ(w.getSelectV(0, 3), 2.0);
  EXPECT_DOUBLE_EQ(w.getSelectV(-1, 2), 2.5);
  EXPECT_DOUBLE_EQ(w.getSelectV(8, 40), 9.0);
  EXPECT_EQ(w.getSelectV(5, 4), 0.0);

  // With fix, both ends are brought into 0..9 and a reversed range shrinks to its start, so 4..2
  // becomes 4..4. Without it the range is just judged and left as passed; 10 is one past the last
  // index and fails.
  struct Case {
    INT64 start, end;
    bool fix;
    int result;
    INT64 outStart, outEnd;
  } cases[] = {
      {-3, 12, true, 1, 0, 9}, {4, 2, true, 1, 4, 4}, {4, 2, false, 0, 4, 2},
      {0, 9, false, 1, 0, 9},  {0, 10, false, 0, 0, 10}, {-1, 3, false, 0, -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " fix " << c.fix);
    INT64 a = c.start, b = c.end;
    EXPECT_EQ(w.checkSelect(a, b, c.fix), c.result);
    EXPECT_EQ(a, c.outStart);
    EXPECT_EQ(b, c.outEnd);
  }
}

TEST(VirtChnlWave, ParameterNamesAndResults) {
  CVirtChnlWaveqv w;
  EXPECT_EQ(w.setVirtSnsParamqv(nullptr), 0);
  CVirtSnsParamqv p;
  p.name = CString("first");
  p.location[1] = 0.07;
  EXPECT_EQ(w.setVirtSnsParamqv(&p), 1);
  EXPECT_NE(w.sensorParam, &p);
  p.name = CString("second");
  // A second sensor is refused and the first stays, still named "first" although p has been
  // renamed, since the wave holds a copy.
  EXPECT_EQ(w.setVirtSnsParamqv(&p), 0);
  EXPECT_EQ(w.sensorParam->name, CString("first"));
  ASSERT_NE(w.getLocation(), nullptr);
  EXPECT_EQ(w.getLocation()[1], 0.07);

  EXPECT_EQ(w.setNameRawShow(CString("VS3")), 1);
  EXPECT_EQ(w.rawName, CString("VS3"));
  EXPECT_EQ(w.showName, CString("VS3"));

  // 0 looks a result up and 1 creates it if the slot is empty; a second call returns the same
  // object. Valid slots are 0 to 2.
  EXPECT_EQ(w.getWaveAnalyzeResult(0, 1), nullptr);
  CChnlWaveAnalyzedResultqv* r = w.getWaveAnalyzeResult(1, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(w.getWaveAnalyzeResult(1, 1), r);
  EXPECT_EQ(w.getWaveAnalyzeResult(1, 3), nullptr);
  EXPECT_EQ(w.getWaveAnalyzeResult(1, -1), nullptr);
  EXPECT_EQ(w._cleanAnalyzResult(), 1);
  EXPECT_EQ(w.getWaveAnalyzeResult(0, 1), nullptr);
}

TEST(VirtChnlWave, FastDrawBins) {
  CVirtChnlWaveqv w;
  const auto short99 = ramp(99);
  ASSERT_EQ(w.addData(99, short99.data()), 99);
  EXPECT_EQ(w.checkInitBuf4FastDraw(0.1, 0), 0);
  EXPECT_EQ(w.initSetBuf4FastDraw(0), 0);

  std::vector<double> v(1005);
  // Steps of 37 modulo 101 scatter values between -50 and 50, so minimum and maximum lie at
  // varying places within the bins.
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>((i * 37) % 101) - 50;
  v[1004] = 1000;  // beyond the last whole bin
  ASSERT_EQ(w.addData(1005, v.data()), 1005);
  EXPECT_EQ(w.checkInitBuf4FastDraw(0.3, 0), 0);
  EXPECT_EQ(w.checkInitBuf4FastDraw(0.22, 0), 0);  // bin size 4
  // Ratio 0.1 gives bins of ten samples, and 1005 samples give 100 whole bins. The last five
  // samples are in no bin, so the 1000 at index 1004 must not show up in binMax[99].
  ASSERT_EQ(w.checkInitBuf4FastDraw(0.1, 0), 1);
  const SHOW_SHRINK_DATAF* r = w.getShowShrinkData(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->binSize, 10);
  EXPECT_EQ(r->binCount, 100);
  EXPECT_EQ(r->dirty, 0);
  EXPECT_EQ(r->ratioUsed, 0.1);
  for (INT64 k = 0; k < 100; ++k) {
    double lo = v[static_cast<size_t>(k * 10)], hi = lo;
    for (INT64 j = 0; j < 10; ++j) {
      lo = std::min(lo, v[static_cast<size_t>(k * 10 + j)]);
      hi = std::max(hi, v[static_cast<size_t>(k * 10 + j)]);
    }
    EXPECT_EQ(r->binMin[k], static_cast<float>(lo));
    EXPECT_EQ(r->binMax[k], static_cast<float>(hi));
  }
  EXPECT_LT(r->binMax[99], 1000.0f);
  EXPECT_EQ(w.isReady4FastBufDraw(0.1), 1);
  EXPECT_EQ(w.isReady4FastBufDraw(0.05), 0);
  EXPECT_EQ(w.isReady4FastBufDraw(0), 0);
  EXPECT_EQ(w.initSetBuf4FastDraw(1), 1);

  // A new working array of the same length makes the bins stale.
  w.samples[0] = 1;
  // An edit within the same array goes unnoticed and the bins still count as ready. After an edit
  // in place they have to be rebuilt to match.
  EXPECT_EQ(w.isReady4FastBufDraw(0.1), 1);
  std::vector<double> other(1005, 2.0);
  // 1000 samples also make 100 bins, so the bin count alone wouldn't reveal the change.
  ASSERT_EQ(w.addData(1000, other.data()), 1000);
  EXPECT_EQ(w.isReady4FastBufDraw(0.1), 0);
  ASSERT_EQ(w.initSetBuf4FastDraw(0), 1);
  EXPECT_EQ(w.getShowShrinkData(0)->binMax[0], 2.0f);

  CVirtChnlWaveqv fresh;
  EXPECT_EQ(fresh.getShowShrinkData(0), nullptr);
  ASSERT_NE(fresh.getShowShrinkData(1), nullptr);
  EXPECT_EQ(fresh.getShowShrinkData(0)->dirty, 1);
  EXPECT_EQ(fresh.isReady4FastBufDraw(0.1), 0);
}

TEST(VirtChnlWave, FastDrawBinAllocationFailure) {
  CVirtChnlWaveqv w;
  std::vector<double> v(1000, 1.0);
  ASSERT_EQ(w.addData(1000, v.data()), 1000);
  // Creates the record ahead of the failing block, so the allocations counted there start with the
  // bins. The failure leaves the record in place but dirty, and the next call can build it.
  ASSERT_NE(w.getShowShrinkData(1), nullptr);
  {
    allocfail::FailNothrowAllocation fail(1);  // the minimum bins
    EXPECT_EQ(w.checkInitBuf4FastDraw(0.1, 0), 0);
  }
  EXPECT_EQ(w.getShowShrinkData(0)->dirty, 1);
  EXPECT_EQ(w.isReady4FastBufDraw(0.1), 0);
  EXPECT_EQ(w.checkInitBuf4FastDraw(0.1, 0), 1);
}

TEST(VirtChnlWave, WorkEvent) {
  CVirtChnlWaveqv w;
  EXPECT_EQ(w.event4WorkEnd(), 0);
  // 0 succeeds without creating an event and 1 creates one that is not signalled. event4WorkEnd
  // then signals it, and returns 0 if there is none.
  EXPECT_EQ(w.event4WorkBegin(0), 1);
  EXPECT_EQ(w.workEvent, nullptr);
  EXPECT_EQ(w.event4WorkBegin(1), 1);
  ASSERT_NE(w.workEvent, nullptr);
  EXPECT_FALSE(w.workEvent->isSignalled());
  EXPECT_EQ(w.event4WorkEnd(), 1);
  EXPECT_TRUE(w.workEvent->Lock(0));
  EXPECT_FALSE(w.workEvent->isSignalled());  // automatic reset
}

TEST(VirtChnlWave, SelectionMeasures) {
  CVirtChnlWaveqv w;
  double mn = 0, me = 0, mx = 0, ms = 0, sd = 0, m2 = 0;
  EXPECT_EQ(w.getSelectMinMeaMaxV(0, 3, &mn, &me, &mx, &ms), 0);
  const double values[5] = {2, -4, 6, 4, 100};
  ASSERT_EQ(w.addData(5, values), 5);
  // Returns the number of samples measured. For 2, -4, 6, 4 the mean is 8 / 4 = 2 and the mean
  // square 72 / 4 = 18, so the deviation is the root of 18 - 4 = 14, dividing by n. The last
  // output is the mean plus two deviations.
  EXPECT_EQ(w.getSelectMinMeaMaxSdV(0, 3, &mn, &me, &mx, &ms, &sd, &m2), 4);
  EXPECT_EQ(mn, -4);
  EXPECT_EQ(me, 2);
  EXPECT_EQ(mx, 6);
  EXPECT_EQ(ms, 18);
  EXPECT_DOUBLE_EQ(sd, std::sqrt(14.0));
  EXPECT_DOUBLE_EQ(m2, 2 + 2 * std::sqrt(14.0));
  w.currentSample = 4;
  // Outputs passed as null are skipped. -1 for both ends means the current sample, and a single
  // sample has deviation 0.
  EXPECT_EQ(w.getSelectMinMeaMaxSdV(-1, -1, nullptr, &me, nullptr, nullptr, &sd, nullptr), 1);
  EXPECT_EQ(me, 100);
  EXPECT_EQ(sd, 0);
  EXPECT_EQ(w.getSelectMinMeaMaxV(3, 50, &mn, nullptr, &mx, nullptr), 2);
  EXPECT_EQ(mx, 100);
  // A reversed range measures the sample at its start alone.
  EXPECT_EQ(w.getSelectMinMeaMaxV(3, 1, &mn, &me, &mx, &ms), 1);
  EXPECT_EQ(mn, values[3]);
  EXPECT_EQ(me, values[3]);
  EXPECT_EQ(mx, values[3]);
  EXPECT_EQ(ms, values[3] * values[3]);
  EXPECT_EQ(w.getSelectMinMeaMaxSdV(3, 1, nullptr, nullptr, nullptr, nullptr, &sd, &m2), 1);
  EXPECT_EQ(sd, 0);
  EXPECT_EQ(m2, values[3]);
}

TEST(VirtChnlWave, HeadGroups) {
  // Groups 0 and 1 split by the sign of x, 2 and 3 do so where z is not above 0, and 4 and 5 where
  // z is not below 0. Zero counts for both sides, so x = 0, z = 0 is in all six groups.
  struct Case {
    double x, z;
    int groups[6];
  } cases[] = {
      {0, 0, {1, 1, 1, 1, 1, 1}},   {0.02, -0.01, {1, 0, 1, 0, 0, 0}}, {-0.02, -0.01, {0, 1, 0, 1, 0, 0}},
      {0.02, 0.01, {1, 0, 0, 0, 1, 0}}, {-0.02, 0.01, {0, 1, 0, 0, 0, 1}}, {0, 0.01, {1, 1, 0, 0, 1, 1}},
  };
  CVirtChnlWaveqv w;
  EXPECT_EQ(w.isInGrp(0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    setParam(w, c.x, 0.5, c.z);
    for (int g = 0; g < 6; ++g) EXPECT_EQ(w.isInGrp(g), c.groups[g]) << g;
    EXPECT_EQ(w.isInGrp(6), 0);
    EXPECT_EQ(w.isInGrp(-1), 0);
  }
}

TEST(VirtChnlWave, KindsAndRelations) {
  CVirtChnlWaveqv none;
  EXPECT_EQ(none.isPrimary(), 0);
  EXPECT_EQ(none.isMirror(), 0);
  EXPECT_EQ(none.isSurround(), 0);

  // Kinds 1 and 5 are primary, 7 and 8 mirror and 9 surround, while 0 and 6 are none of these.
  struct Case {
    int kind, primary, mirror, surround;
  } kinds[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {5, 1, 0, 0}, {6, 0, 0, 0}, {7, 0, 1, 0}, {8, 0, 1, 0}, {9, 0, 0, 1}};
  for (const Case& c : kinds) {
    CVirtChnlWaveqv w;
    setParam(w, 0, 0, 0, c.kind);
    EXPECT_EQ(w.isPrimary(), c.primary) << c.kind;
    EXPECT_EQ(w.isMirror(), c.mirror) << c.kind;
    EXPECT_EQ(w.isSurround(), c.surround) << c.kind;
  }

  // A relation needs the same linkID as well as the right kind: stranger is of a mirror kind, but
  // its link is 56 and not 55.
  CVirtChnlWaveqv primary, mirror, surround, stranger;
  setParam(primary, 0.01, 0, 0, 2, 55);
  setParam(mirror, -0.01, 0, 0, 7, 55);
  setParam(surround, 0.02, 0, 0, 9, 55);
  setParam(stranger, 0.01, 0, 0, 8, 56);
  EXPECT_EQ(primary.isMirrorVsc(&mirror), 1);
  EXPECT_EQ(primary.isMirrorVsc(&surround), 0);
  EXPECT_EQ(primary.isMirrorVsc(&stranger), 0);
  EXPECT_EQ(primary.isSurroundVsc(&surround), 1);
  EXPECT_EQ(primary.isSurroundVsc(&mirror), 0);
  EXPECT_EQ(primary.isMirrorVsc(&none), 0);
  EXPECT_EQ(none.isMirrorVsc(&mirror), 0);
  EXPECT_EQ(primary.isMirrorVsc(nullptr), 0);

  // Distances from primary: mirror 0.02, surround 0.01, stranger 0.
  EXPECT_EQ(primary.getCloseVirtSns(&mirror, &surround), &surround);
  // Closeness goes by location alone, so stranger wins with distance 0 despite its other linkID.
  EXPECT_EQ(primary.getCloseVirtSns(&stranger, &surround), &stranger);
  CVirtChnlWaveqv twin;
  setParam(twin, 0.01, 0, 0, 1);
  EXPECT_EQ(primary.getCloseVirtSns(&stranger, &twin), &twin);  // a tie gives b
  // One wave without a sensor makes the answer null, even though the other could be measured.
  EXPECT_EQ(primary.getCloseVirtSns(&mirror, &none), nullptr);
  EXPECT_EQ(primary.getCloseVirtSns(nullptr, &mirror), nullptr);
  EXPECT_EQ(none.getCloseVirtSns(&mirror, &surround), nullptr);
}
