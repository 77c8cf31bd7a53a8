#include "core/sensors/electric/MEGRecordInfo.h"

#include "core/sensors/electric/MEGRecordInfo09File.h"
#include "core/sensors/electric/tests/RecordInfoDatabase.h"

#include <gtest/gtest.h>

#include <limits>

using namespace recordinfotest;

namespace {

ONLINE_FILTER_INFO* filter(int cls, double freq, int nParams) {
  auto* f = new ONLINE_FILTER_INFO;
  f->filterClass = cls;
  f->filterType = cls + 1;
  f->frequency = freq;
  f->paramCount = nParams;
  if (nParams > 0) {
    f->params = new double[static_cast<size_t>(nParams)];
    for (int i = 0; i < nParams; ++i) f->params[i] = freq + i;
  }
  return f;
}

// Every member gets a value that depends on `seed`.
void fill(CMEGRecordInfo& r, int seed) {
  const int s = seed * 100;
  r.samplesPerTrial = 1 + s;
  r.preTrigPts = 2 + s;
  r.sampleRate = 3.5 + s;
  r.epochTime = 4.5 + s;
  r.orgSamplesPerTrial = 5 + s;
  r.orgPreTrigPts = 6 + s;
  r.orgSampleRate = 7.5 + s;
  r.resampleByAveraging = 8 + s;
  r.resampleRatio = 9 + s;
  r.triggerMode = 10 + s;
  r.triggerParam = 11 + s;
  r.primaryTrigger = 12 + s;
  r.triggerMask = 13 + s;
  for (int i = 0; i < 8; ++i) r.secondaryTriggers[i] = 14 + i + s;
  r.auxInt1 = 22 + s;
  r.auxShort1 = static_cast<int16_t>(23 + s);
  r.auxValue1 = 24 + s;
  r.trials = 25 + s;
  r.trialsDone = 26 + s;
  r.trialsDisplay = 27 + s;
  r.saveTrials = 28 + s;
  r.trials4Avrg = 29 + s;
  r.averageTrigValue = 30 + s;
  r.channels = 31 + s;
  r.onlineFilterValue1 = 32.5 + s;
  r.onlineFilterValue2 = 33.5 + s;
  r.onlineFilterValue3 = 34.5 + s;
  r.onlineFilterValue4 = 35.5 + s;
  r.onlineFilterValue5 = 36.5 + s;
  r.acceptReject = 37 + s;
  r.runTimeDisplay = 38 + s;
  r.zeroHead = 39 + s;
  r.artifactMode = 40 + s;
  CString* texts[] = {&r.appName, &r.dataOrigin, &r.dataDescription, &r.dataDate, &r.dataTime, &r.runName,
                      &r.runTitle, &r.instruments, &r.collectionDescriptor, &r.subjectId, &r.operatorName,
                      &r.sensorFileName, &r.runDescription};
  for (int i = 0; i < 13; ++i) texts[i]->Format(CString("text%d-%d"), i, seed);
  r.runDescriptionLength = 41 + s;
  r.deviceValue = 42 + s;
  setDatabase(r, seed);
  r.auxText1.Format(CString("aux%d"), seed);
  r.auxInt8 = 43 + s;
  r.auxDouble1 = 44.5 + s;
  r.tailInt1 = 45 + s;
  r.tailInt2 = 46 + s;
  r.tailValue1 = 47.5 + s;
  r.tailValue4 = 48.5 + s;
  r.auxShort4 = static_cast<int16_t>(49 + s);
  r.auxInt12 = 50 + s;
}

}  // namespace

TEST(MEGRecordInfo, NewRecordDefaults) {
  CMEGRecordInfoqv r;
  EXPECT_EQ(r.resampleByAveraging, 1);
  EXPECT_EQ(r.resampleRatio, 1);
  for (const CString* t : {&r.appName, &r.dataOrigin, &r.dataDescription, &r.dataDate, &r.dataTime, &r.runName,
                           &r.runTitle, &r.instruments, &r.collectionDescriptor, &r.operatorName, &r.sensorFileName,
                           &r.runDescription}) {
    EXPECT_EQ(*t, "Non");
  }
  EXPECT_TRUE(r.subjectId.IsEmpty());
  EXPECT_TRUE(r.patientInfo.IsEmpty());
  EXPECT_TRUE(r.datasetMaxHeadMotionCoil.IsEmpty());
  EXPECT_TRUE(r.auxText7.IsEmpty());
  EXPECT_EQ(r.samplesPerTrial, 0);
  EXPECT_EQ(r.sampleRate, 0.0);
  EXPECT_EQ(r.secondaryTriggers[7], 0);
  EXPECT_EQ(r.datasetMaxHeadMotionTrial, 0);
  EXPECT_EQ(r.tailValue4, 0.0);
  EXPECT_EQ(r.filterInfos.GetSize(), 0);
  EXPECT_EQ(r.getTrials(), 0);
}

TEST(MEGRecordInfo, RecordedDataSizeIsTrialsTimesChannelsTimesSamples) {
  struct Case {
    int trials, channels;
    INT64 samples;
    INT64 want;
  };
  const INT64 big = std::numeric_limits<INT64>::max();
  const Case cases[] = {
      {10, 64, 1000, 640000},
      {1, 1, 1, 1},
      {0, 64, 1000, 0},
      {10, 0, 1000, 0},
      {10, 64, 0, 0},
      {-1, 64, 1000, 0},
      {10, -64, 1000, 0},
      {10, 64, -1000, 0},
      {2, 300, 4000000000LL, 2400000000000LL},
      {2000000000, 2000000000, 4000000000LL, big},  // does not fit: the largest figure
      {1, 1, big, big},
  };
  for (const Case& c : cases) {
    CMEGRecordInfoqv r;
    r.trials = c.trials;
    r.channels = c.channels;
    r.samplesPerTrial = c.samples;
    EXPECT_EQ(r.getRecordedDataSizeByte(), c.want) << c.trials << " x " << c.channels << " x " << c.samples;
  }
}

TEST(MEGRecordInfo, SettersAnswerZero) {
  CMEGRecordInfoqv r;
  EXPECT_EQ(r.setTrial(12), 0);
  EXPECT_EQ(r.getTrials(), 12);
  EXPECT_EQ(r.setTrials4Avrg(5), 0);
  EXPECT_EQ(r.trials4Avrg, 5);
  r.filterInfos.Add(filter(1, 50.0, 2));
  double values[2] = {1, 2};
  EXPECT_EQ(r.setFilterParameters(2, values), 0);
  ASSERT_EQ(r.filterInfos.GetSize(), 1);
  EXPECT_EQ(static_cast<ONLINE_FILTER_INFO*>(r.filterInfos.GetAt(0))->params[1], 51.0);
}

TEST(MEGRecordInfo, ClearFilterInfoDeletesFiltersAndEmptySlots) {
  CMEGRecordInfoqv r;
  r.filterInfos.Add(filter(1, 50.0, 3));
  r.filterInfos.Add(nullptr);
  r.filterInfos.Add(filter(2, 0.1, 0));
  EXPECT_EQ(r.clearFilterInfo(), 1);
  EXPECT_EQ(r.filterInfos.GetSize(), 0);
  EXPECT_EQ(r.clearFilterInfo(), 1);
}

TEST(MEGRecordInfo, AssignmentCopiesTheRecordingButNotFiltersSubjectTailOrExtension) {
  CMEGRecordInfoqv src;
  fill(src, 1);
  src.filterInfos.Add(filter(3, 60.0, 1));
  CMEGRecordInfoqv dst;
  fill(dst, 2);
  dst.filterInfos.Add(filter(4, 70.0, 2));
  dst.filterInfos.Add(nullptr);

  dst = src;

  // Copied.
  EXPECT_EQ(dst.samplesPerTrial, 101);
  EXPECT_EQ(dst.preTrigPts, 102);
  EXPECT_EQ(dst.sampleRate, 103.5);
  EXPECT_EQ(dst.epochTime, 104.5);
  EXPECT_EQ(dst.orgSamplesPerTrial, 105);
  EXPECT_EQ(dst.orgPreTrigPts, 106);
  EXPECT_EQ(dst.orgSampleRate, 107.5);
  EXPECT_EQ(dst.resampleByAveraging, 108);
  EXPECT_EQ(dst.resampleRatio, 109);
  EXPECT_EQ(dst.triggerMode, 110);
  EXPECT_EQ(dst.triggerParam, 111);
  EXPECT_EQ(dst.primaryTrigger, 112);
  EXPECT_EQ(dst.triggerMask, 113);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst.secondaryTriggers[i], 114 + i);
  EXPECT_EQ(dst.trials, 125);
  EXPECT_EQ(dst.trialsDone, 126);
  EXPECT_EQ(dst.trialsDisplay, 127);
  EXPECT_EQ(dst.saveTrials, 128);
  EXPECT_EQ(dst.trials4Avrg, 129);
  EXPECT_EQ(dst.averageTrigValue, 130);
  EXPECT_EQ(dst.channels, 131);
  EXPECT_EQ(dst.onlineFilterValue2, 133.5);
  EXPECT_EQ(dst.onlineFilterValue5, 136.5);
  EXPECT_EQ(dst.acceptReject, 137);
  EXPECT_EQ(dst.runTimeDisplay, 138);
  EXPECT_EQ(dst.zeroHead, 139);
  EXPECT_EQ(dst.artifactMode, 140);
  EXPECT_EQ(dst.appName, "text0-1");
  EXPECT_EQ(dst.collectionDescriptor, "text8-1");
  EXPECT_EQ(dst.operatorName, "text10-1");
  EXPECT_EQ(dst.sensorFileName, "text11-1");
  EXPECT_EQ(dst.runDescription, "text12-1");
  EXPECT_EQ(dst.runDescriptionLength, 141);
  EXPECT_EQ(dst.deviceValue, 142);
  expectDatabase(dst, 1);
  // Left as they were.
  EXPECT_EQ(dst.subjectId, "text9-2");
  EXPECT_EQ(dst.onlineFilterValue1, 232.5);
  EXPECT_EQ(dst.tailInt1, 245);
  EXPECT_EQ(dst.tailInt2, 246);
  EXPECT_EQ(dst.tailValue1, 247.5);
  EXPECT_EQ(dst.tailValue4, 248.5);
  EXPECT_EQ(dst.auxInt1, 222);
  EXPECT_EQ(dst.auxShort1, 223);
  EXPECT_EQ(dst.auxValue1, 224);
  EXPECT_EQ(dst.auxText1, "aux2");
  EXPECT_EQ(dst.auxInt8, 243);
  EXPECT_EQ(dst.auxDouble1, 244.5);
  EXPECT_EQ(dst.auxShort4, 249);
  EXPECT_EQ(dst.auxInt12, 250);
  // The target's filters are gone and the source's are not copied; the source keeps its own.
  EXPECT_EQ(dst.filterInfos.GetSize(), 0);
  ASSERT_EQ(src.filterInfos.GetSize(), 1);
  EXPECT_EQ(static_cast<ONLINE_FILTER_INFO*>(src.filterInfos.GetAt(0))->params[0], 60.0);
  EXPECT_EQ(src.subjectId, "text9-1");
}

TEST(MEGRecordInfo, SelfAssignmentKeepsEveryValueAndTheFilters) {
  CMEGRecordInfoqv r;
  fill(r, 3);
  r.filterInfos.Add(filter(5, 80.0, 2));
  CMEGRecordInfoqv& alias = r;
  r = alias;
  EXPECT_EQ(r.samplesPerTrial, 301);
  EXPECT_EQ(r.subjectId, "text9-3");
  expectDatabase(r, 3);
  ASSERT_EQ(r.filterInfos.GetSize(), 1);
  EXPECT_EQ(static_cast<ONLINE_FILTER_INFO*>(r.filterInfos.GetAt(0))->params[1], 81.0);
}
