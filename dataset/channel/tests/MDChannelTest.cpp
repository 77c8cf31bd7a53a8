// Tests of the channel base: filling, raw backup and restore, selections, statistics and the
// sensor object.
#include "dataset/channel/MDChannel.h"

#include "dataset/channel/MDChannel0SensorInfo.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/StimTrig.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "afx/Event.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Far more doubles than any address space holds, so allocation fails without trying.
constexpr INT64 kHuge = INT64(1) << 61;

// The braces pick the iterator-range constructor, as pointers do not convert to double. A channel
// without samples (null pointer, count 0) gives an empty vector.
std::vector<double> samplesOf(const CMDChannel& c) { return {c.samples, c.samples + c.sampleCount}; }
// Takes the length from getBkDataSample(), not from sampleCount, because the two buffers may
// differ in length, as after initDataBk(5, 3, ...).
std::vector<double> backupOf(const CMDChannel& c) { return {c.getBkData(), c.getBkData() + c.getBkDataSample()}; }

// The vector dies when this returns, so tests that read the samples afterwards rely on addData
// having copied them. A failed ASSERT here leaves only this helper; the calling test goes on.
void fill(CMDChannel& c, std::vector<double> values) {
  ASSERT_EQ(c.addData(static_cast<INT64>(values.size()), values.data()), static_cast<INT64>(values.size()));
}

TEST(MDChannel, NewChannelHoldsTheConstructorValues) {
  CMDChannel c;
  EXPECT_EQ(c.getDataWave(), nullptr);
  EXPECT_EQ(c.getTotalSample(), 0);
  EXPECT_EQ(c.getBkData(), nullptr);
  EXPECT_EQ(c.getBkDataSample(), 0);
  EXPECT_EQ(c.currentSample, 0);
  // A new channel is named "None", whereas _initGeomHw leaves the name empty. The type is -1 in
  // both states, so only the name tells them apart.
  EXPECT_EQ(c.channelTypeName, CString("None"));
  EXPECT_EQ(c.channelType, -1);
  EXPECT_EQ(c.geomType, 0);
  EXPECT_EQ(c.sensorObject, nullptr);
  EXPECT_EQ(c.flag2, 1);
  EXPECT_EQ(c.flag3, 1);
  EXPECT_EQ(c.megListIndex, -1);
  EXPECT_EQ(c.eegListIndex, -1);
  EXPECT_EQ(c.sourceIndex, -1);
  EXPECT_EQ(c.showShrink, nullptr);
  EXPECT_EQ(c.workEvent, nullptr);
}

TEST(MDChannel, FillFamilyConvertsIntoBothBuffers) {
  // These values are exact in binary as float and as double, so the converted results can be
  // compared with EXPECT_EQ. The LONG values lie outside the 16-bit range, which would expose a
  // narrowing on the way.
  const double d[] = {1.5, -2.0, 3.25};
  const float f[] = {1.5f, -2.0f, 3.25f};
  const int i[] = {7, -8, 9};
  const LONG l[] = {70000, -80000, 90000};
  struct Case {
    const char* name;
    std::function<INT64(CMDChannel&)> run;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"addData", [&](CMDChannel& c) { return c.addData(3, d); }, {1.5, -2.0, 3.25}},
      {"addDataF", [&](CMDChannel& c) { return c.addDataF(3, f); }, {1.5, -2.0, 3.25}},
      {"addDataFscaleD", [&](CMDChannel& c) { return c.addDataFscaleD(3, f, 10.0); }, {15.0, -20.0, 32.5}},
      {"addDataInt", [&](CMDChannel& c) { return c.addDataInt(3, i); }, {7.0, -8.0, 9.0}},
      {"addDataL", [&](CMDChannel& c) { return c.addDataL(3, l); }, {70000.0, -80000.0, 90000.0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CMDChannel c;
    // Starting from 5 samples with the position at 4 forces the fill of 3 to change the length.
    // The old position would lie past the new end, so the fill has to reset it.
    c.initData(5, true);
    c.currentSample = 4;
    EXPECT_EQ(k.run(c), 3);
    EXPECT_EQ(samplesOf(c), k.expected);
    EXPECT_EQ(backupOf(c), k.expected);
    // The buffers must be separate arrays. With a shared one, processing the samples would change
    // the raw data that reverseRawData() restores.
    EXPECT_NE(c.samples, c.getBkData());
    EXPECT_EQ(c.currentSample, 0);
  }
}

TEST(MDChannel, FillRefusesEmptyOrMissingSourceAndKeepsTheSamples) {
  CMDChannel c;
  fill(c, {1, 2});
  const double v[] = {9};
  // A refused fill must return before it resizes anything, otherwise the two values held would
  // already be gone.
  EXPECT_EQ(c.addData(0, v), 0);
  EXPECT_EQ(c.addData(-3, v), 0);
  EXPECT_EQ(c.addData(1, nullptr), 0);
  EXPECT_EQ(c.addDataInt(1, nullptr), 0);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2}));
  EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2}));
}

TEST(MDChannel, FillWithSampleCountButOtherBackupCountRemakesBoth) {
  CMDChannel c;
  // The sample count already equals the 3 values to come and only the backup differs, so a fill
  // that compared the sample count alone would keep a backup of 5.
  ASSERT_EQ(c.initDataBk(3, 5, true), 1);
  const double v[] = {4, 5, 6};
  EXPECT_EQ(c.addData(3, v), 3);
  EXPECT_EQ(c.getTotalSample(), 3);
  EXPECT_EQ(c.getBkDataSample(), 3);
  EXPECT_EQ(backupOf(c), (std::vector<double>{4, 5, 6}));
}

TEST(MDChannel, AllocationFailuresReturnZeroWithTheirMessage) {
  testsupport::MessageBoxRecorder boxes;
  const double v[] = {1};
  {
    CMDChannel c;
    // The source holds a single value while the count claims 2^61, so the fill has to fail at the
    // allocation, before it copies anything.
    EXPECT_EQ(c.addData(kHuge, v), 0);
    EXPECT_EQ(c.samples, nullptr);
    EXPECT_EQ(c.sampleCount, 0);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
  }
  {
    // A new length drops the old buffers first, so a failure leaves none behind.
    CMDChannel c;
    fill(c, {1, 2});
    EXPECT_EQ(c.initData(kHuge, true), 0);
    EXPECT_EQ(c.samples, nullptr);
    EXPECT_EQ(c.getBkData(), nullptr);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
  }
  {
    CMDChannel c;
    fill(c, {1, 2});
    // Only the backup's length is impossible here, yet the sample count ends at 0 too: a failure
    // on either buffer does not leave the channel with samples but no backup.
    EXPECT_EQ(c.initDataBk(2, kHuge, true), 0);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
    EXPECT_EQ(c.sampleCount, 0);
  }
  {
    CMDChannel c;
    fill(c, {1, 2, 3});
    // Forgets the messages of the earlier blocks, so the one checked below must come from the chop
    // itself.
    boxes.clear();
    // In contrast to initData, a failed chop keeps the old data. The old buffers may therefore be
    // given up only once the new ones exist.
    EXPECT_EQ(c.chopSize4Select(kHuge, 1, 0, 2), 0);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!?"));
    EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2, 3}));
  }
}

TEST(MDChannel, SetSizeDataTakesTheArrayAndCopiesABackup) {
  CMDChannel c;
  // The channel keeps this pointer and later releases the array, so it has to come from new[] and
  // the test must not delete it.
  double* v = new double[3]{1, 2, 3};
  EXPECT_EQ(c.setSizeData(3, v), 3);
  EXPECT_EQ(c.samples, v);
  EXPECT_NE(c.getBkData(), v);
  EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2, 3}));

  double w[] = {5};
  // A length of 0 empties the channel and does not take the array. That matters here because w is
  // on the stack and must never reach a delete[].
  EXPECT_EQ(c.setSizeData(0, w), 0);
  EXPECT_EQ(c.samples, nullptr);
  EXPECT_EQ(c.getBkData(), nullptr);
  EXPECT_EQ(c.sampleCount, 0);
  EXPECT_EQ(c.getBkDataSample(), 0);
}

TEST(MDChannel, AddData1WritesOnlyInsideBothBuffers) {
  CMDChannel c;
  EXPECT_EQ(c.addData1(0, 1.0), 0);
  // With 4 samples and a backup of 2, the usable indexes are those inside both buffers, 0 and 1.
  // On success the return value is the sample count, 4, not the index or the number written.
  ASSERT_EQ(c.initDataBk(4, 2, true), 1);
  EXPECT_EQ(c.addData1(1, 7.0), 4);
  EXPECT_EQ(c.samples[1], 7.0);
  EXPECT_EQ(c.getBkData()[1], 7.0);
  // Index 2 is inside the samples but just past the backup, and 4 is just past the samples. 1 <<
  // 40 becomes 0 if cut to 32 bits, so a narrowed index would overwrite entry 0, which the check
  // after the loop would show.
  for (INT64 bad : {INT64(-1), INT64(2), INT64(4), INT64(1) << 40}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(c.addData1(bad, 9.0), 0);
  }
  EXPECT_EQ(samplesOf(c), (std::vector<double>{0, 7, 0, 0}));
}

TEST(MDChannel, AddDataInt4IDChecksEveryBound) {
  const int v[] = {10, 20};
  struct Case {
    INT64 start, n;
    const int* v;
    INT64 expected;
  };
  // The range must end within the 4 samples: 2 + 2 = 4 fits, 3 + 2 = 5 does not. In the last case
  // start + n does not fit in 64 bits, so the bound cannot be checked by simply adding the two.
  // Success returns the sample count, not the number written.
  const Case cases[] = {
      {1, 2, v, 4},          // fits
      {2, 2, v, 4},          // ends at the last sample
      {3, 2, v, 0},          // one past the end
      {-1, 2, v, 0},         // negative start
      {0, 0, v, 0},          // nothing to write
      {0, 2, nullptr, 0},    // no source
      {INT64(0x7FFFFFFFFFFFFFFF), 2, v, 0},  // start + n overflows
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.start);
    CMDChannel c;
    c.initData(4, true);
    EXPECT_EQ(c.addDataInt4ID(k.start, k.n, k.v), k.expected);
    // Both buffers must receive the values: the second value is looked for in the samples and the
    // first in the backup.
    if (k.expected) {
      EXPECT_EQ(c.samples[k.start + 1], 20.0);
      EXPECT_EQ(c.getBkData()[k.start], 10.0);
    } else {
      EXPECT_EQ(samplesOf(c), (std::vector<double>{0, 0, 0, 0}));
    }
  }
  CMDChannel shorterBackup;
  // Writing 2 values from index 1 needs 3 entries. The 4 samples have them but the backup of 2
  // does not, so the whole write is refused rather than done in one buffer.
  shorterBackup.initDataBk(4, 2, true);
  EXPECT_EQ(shorterBackup.addDataInt4ID(1, 2, v), 0);
}

TEST(MDChannel, UpdateHDTrialDataLOverwritesSamplesOnly) {
  CMDChannel c;
  fill(c, {1, 2});
  const LONG v[] = {5, 6};
  // Three values do not fit the 2 samples held. This update works in place and does not resize,
  // unlike the addData family.
  EXPECT_EQ(c.updateHDTrialDataL(3, v), 0);
  EXPECT_EQ(c.updateHDTrialDataL(0, v), 0);
  EXPECT_EQ(c.updateHDTrialDataL(2, nullptr), 0);
  EXPECT_EQ(c.updateHDTrialDataL(2, v), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{5, 6}));
  // The backup still holds the earlier values, so a reverseRawData() after this update would bring
  // back 1 and 2.
  EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2}));
}

TEST(MDChannel, InitDataSizesBothBuffers) {
  CMDChannel c;
  fill(c, {1, 2, 3});
  c.currentSample = 2;
  // A length of zero or less is a successful no-op: values, lengths and even the current sample
  // stay.
  EXPECT_EQ(c.initData(0, true), 1);
  EXPECT_EQ(c.initData(-5, true), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(c.currentSample, 2);

  // Same length without zero keeps the values.
  EXPECT_EQ(c.initData(3, false), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2, 3}));
  // The position goes back to 0 even when the length is unchanged and the values are kept.
  EXPECT_EQ(c.currentSample, 0);
  EXPECT_EQ(c.initData(3, true), 1);
  EXPECT_EQ(backupOf(c), (std::vector<double>{0, 0, 0}));

  // For the backup, a length of zero or less means having none, and the call still succeeds. This
  // differs from a zero sample length in initData, which changes nothing.
  EXPECT_EQ(c.initDataBk(4, 0, true), 1);
  EXPECT_EQ(c.sampleCount, 4);
  EXPECT_EQ(c.getBkData(), nullptr);
  EXPECT_EQ(c.getBkDataSample(), 0);
  EXPECT_EQ(c.initDataBk(2, -3, true), 1);
  EXPECT_EQ(c.getBkDataSample(), 0);
  // The backup may also be longer than the samples; neither length limits the other.
  EXPECT_EQ(c.initDataBk(2, 6, true), 1);
  EXPECT_EQ(c.getBkDataSample(), 6);
  EXPECT_EQ(backupOf(c), std::vector<double>(6, 0.0));
}

TEST(MDChannel, RawBackupAndRestore) {
  CMDChannel c;
  // With nothing to copy from, both directions report 0, so a caller can tell this from a finished
  // copy.
  EXPECT_EQ(c.backup2RawData(), 0);
  EXPECT_EQ(c.reverseRawData(), 0);
  fill(c, {1, 2, 3});
  c.samples[0] = 100;  // processing
  EXPECT_EQ(c.reverseRawData(), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2, 3}));

  c.samples[1] = 50;
  EXPECT_EQ(c.backup2RawData(), 1);  // the processed samples become the raw data
  // This change comes after the second backup, so the restore must give 50 for the entry: neither
  // the 0 written here nor the 2 first filled in.
  c.samples[1] = 0;
  EXPECT_EQ(c.reverseRawData(), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 50, 3}));
}

TEST(MDChannel, BackupOfAnotherLengthIsRemadeOrRestoredWithItsOwnLength) {
  CMDChannel c;
  ASSERT_EQ(c.initDataBk(5, 3, false), 1);
  // initDataBk was told not to zero, so the contents are unspecified until each entry of both
  // buffers is written.
  for (int i = 0; i < 5; ++i) c.samples[i] = i + 1;
  for (int i = 0; i < 3; ++i) c.getBkData()[i] = 10 * (i + 1);
  c.currentSample = 4;
  // The restore takes the backup's length as well as its values, so the 5 samples become 3.
  EXPECT_EQ(c.reverseRawData(), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{10, 20, 30}));

  ASSERT_EQ(c.initDataBk(4, 2, true), 1);
  c.samples[3] = 8;
  // The backup of 2 cannot hold 4 samples and is remade. The 8 in the last entry shows that the
  // tail past the old length was copied too.
  EXPECT_EQ(c.backup2RawData(), 1);
  EXPECT_EQ(backupOf(c), (std::vector<double>{0, 0, 0, 8}));
}

TEST(MDChannel, RestoreClampsTheCurrentSampleIntoTheRestoredLength) {
  CMDChannel c;
  ASSERT_EQ(c.initDataBk(5, 3, true), 1);
  c.currentSample = 4;
  ASSERT_EQ(c.reverseRawData(), 1);
  EXPECT_EQ(c.currentSample, 0);  // deleting the samples resets it first
  // Samples and backup now both have 3 entries, so the array need not be replaced. Position 2 is
  // the last valid one and is kept.
  c.currentSample = 2;
  ASSERT_EQ(c.reverseRawData(), 1);
  EXPECT_EQ(c.currentSample, 2);
}

TEST(MDChannel, CheckInitData4MontageIrGivesZeroedSamplesOfTheBackupLength) {
  CMDChannel none;
  // Without a backup there is no length to size to. The answer is -1, distinct from a length.
  EXPECT_EQ(none.checkInitData4MontageIr(), -1);
  // Covers samples shorter than, equal to and longer than the backup of 3. The filler value 9
  // makes any entry that is not zeroed visible.
  for (INT64 samplesLength : {INT64(2), INT64(3), INT64(6)}) {
    SCOPED_TRACE(samplesLength);
    CMDChannel c;
    ASSERT_EQ(c.initDataBk(samplesLength, 3, false), 1);
    for (int i = 0; i < 3; ++i) c.getBkData()[i] = i + 1;
    for (INT64 i = 0; i < samplesLength; ++i) c.samples[i] = 9;
    c.currentSample = 2;
    // The return value is the backup's length, and the backup itself must not be zeroed along with
    // the samples.
    EXPECT_EQ(c.checkInitData4MontageIr(), 3);
    EXPECT_EQ(samplesOf(c), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2, 3}));
    // Only samples shorter than the backup are made again (which resets the current sample);
    // others keep their array and the current sample.
    EXPECT_EQ(c.currentSample, samplesLength < 3 ? 0 : 2);
  }
}

std::vector<double> ramp(INT64 n, double start) {
  std::vector<double> v(static_cast<size_t>(n));
  for (INT64 i = 0; i < n; ++i) v[i] = start + static_cast<double>(i);
  return v;
}

TEST(MDChannel, ChopSize4SelectPlacesTheSelection) {
  // Sample i holds the value i, so each entry shows which sample it took.
  CMDChannel c;
  fill(c, ramp(200, 0));
  // Mode 2 puts the middle of the selection at the middle entry: (100 + 109) / 2 gives 104 in
  // whole numbers, and it goes to entry 20 / 2 = 10. Sample 100 thus lands at entry 6 and 109 at
  // entry 15. The entries around them stay 0 although the channel has samples there.
  ASSERT_EQ(c.chopSize4Select(20, 2, 100, 109), 1);
  std::vector<double> expected(20, 0.0);
  for (int e = 6; e <= 15; ++e) expected[e] = 94 + e;
  EXPECT_EQ(samplesOf(c), expected);
  EXPECT_EQ(backupOf(c), expected);
  EXPECT_EQ(c.samples[10], 104);

  CMDChannel start;
  fill(start, ramp(200, 0));
  // Mode 1 puts the first selected sample at entry 0 and leaves the zeros at the end.
  ASSERT_EQ(start.chopSize4Select(5, 1, 10, 12), 1);
  EXPECT_EQ(samplesOf(start), (std::vector<double>{10, 11, 12, 0, 0}));

  CMDChannel end;
  fill(end, ramp(200, 0));
  // Mode 3 puts the last selected sample at the last entry: 12 at entry 5, so 10 falls on entry 3
  // and the zeros come first.
  ASSERT_EQ(end.chopSize4Select(6, 3, 10, 12), 1);
  EXPECT_EQ(samplesOf(end), (std::vector<double>{0, 0, 0, 10, 11, 12}));

  CMDChannel shorter;
  fill(shorter, ramp(200, 0));
  ASSERT_EQ(shorter.chopSize4Select(4, 2, 100, 109), 1);  // centre 104 at entry 2
  // When the new length is shorter than the selection, the same alignment cuts it at both ends:
  // entry 0 takes sample 102 and entry 3 takes 105.
  EXPECT_EQ(samplesOf(shorter), (std::vector<double>{102, 103, 104, 105}));
}

TEST(MDChannel, ChopSize4SelectReadsOnlyTheSamplesHeld) {
  CMDChannel c;
  fill(c, ramp(10, 1));  // samples 0..9 hold 1..10
  // The selection runs to 12 but the last sample is 9. Samples 7 to 9 give 8, 9 and 10, and the
  // entries for 10 to 12 stay 0 instead of being read past the end.
  ASSERT_EQ(c.chopSize4Select(6, 1, 7, 12), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{8, 9, 10, 0, 0, 0}));

  CMDChannel before;
  fill(before, ramp(10, 1));
  // End alignment puts sample 1 at entry 3 and sample 0 at entry 2. Entries 0 and 1 would need
  // samples -2 and -1, so they stay 0.
  ASSERT_EQ(before.chopSize4Select(4, 3, -5, 1), 1);
  EXPECT_EQ(samplesOf(before), (std::vector<double>{0, 0, 1, 2}));

  CMDChannel empty;
  // Chopping an empty channel still succeeds and creates zeroed samples of the asked length.
  ASSERT_EQ(empty.chopSize4Select(3, 1, 0, 2), 1);
  EXPECT_EQ(samplesOf(empty), (std::vector<double>{0, 0, 0}));
}

TEST(MDChannel, ChopSize4SelectWithoutWorkLeavesTheChannel) {
  CMDChannel c;
  fill(c, {1, 2, 3});
  // A target length of 0 counts as nothing to do and returns 1, while the unknown mode 4 is an
  // error and returns 0. Neither touches the data.
  EXPECT_EQ(c.chopSize4Select(0, 1, 0, 2), 1);
  EXPECT_EQ(c.chopSize4Select(3, 4, 0, 2), 0);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2, 3}));
}

TEST(MDChannel, ApplyMEGSnsrGainDir2DataOnceMultipliesOnce) {
  CMDChannel0SensorInfo c;
  fill(c, {1, -2});
  EXPECT_EQ(c.applyMEGSnsrGainDir2Data(true), 0);  // no MEG sensor
  ASSERT_EQ(c.initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, -2.0, 1.0, 1.0, 0.0), 1);
  // The gain of -2.0 changes only the sign here: {1, -2} becomes {-1, 2}. With true, the second
  // call also returns 1, but it must not multiply again, which would flip the signs back.
  EXPECT_EQ(c.applyMEGSnsrGainDir2Data(true), 1);
  EXPECT_EQ(c.applyMEGSnsrGainDir2Data(true), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{-1, 2}));
  EXPECT_EQ(backupOf(c), (std::vector<double>{-1, 2}));
  EXPECT_EQ(c.gainAppliedCount, 1);
  // With false the factor is applied whatever was done before, so the signs flip back and the
  // count goes to 2.
  EXPECT_EQ(c.applyMEGSnsrGainDir2Data(false), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, -2}));
  EXPECT_EQ(c.gainAppliedCount, 2);
}

TEST(MDChannel, ReadingPositionsFollowTheRules) {
  CMDChannel c;
  fill(c, {10, 20, 30, 40, 50});
  c.currentSample = 2;
  struct Case {
    INT64 from, to;
    INT64 count;
    double mean;
  };
  // The current sample is 2, so -1 stands for index 2. From -1 to 4 reads 30, 40 and 50 with mean
  // 40; from 0 to -1 reads 10, 20 and 30 with mean 20. Only -1 has this meaning: -7 is clamped to
  // index 0, giving 10 and 20 with mean 15.
  const Case cases[] = {
      {0, 4, 5, 30},     // all
      {-1, 4, 3, 40},    // from the current sample
      {0, -1, 3, 20},    // to the current sample
      {3, 99, 2, 45},    // an end past the last sample is the last
      {99, 99, 1, 50},   // a start past the end is the last sample
      {4, 1, 0, 0},      // to before from
      {-7, 1, 2, 15},    // other negatives read from the first sample
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << ".." << k.to);
    std::vector<double> out(8, -1.0);
    double* p = out.data();
    // The count and the mean are checked on the same positions, so the two readers must resolve
    // them alike. An empty range gives count 0 and mean 0.
    EXPECT_EQ(c.getSelectData(p, k.from, k.to), k.count);
    EXPECT_DOUBLE_EQ(c.getCurrentV(k.from, k.to), k.mean);
  }
  double* none = nullptr;
  EXPECT_EQ(c.getSelectData(none, 0, 4), 0);
  CMDChannel empty;
  std::vector<double> out(2);
  double* p = out.data();
  EXPECT_EQ(empty.getSelectData(p, 0, 1), 0);
  EXPECT_EQ(empty.getCurrentV(0, 1), 0.0);
}

TEST(MDChannel, ReadingClampsACurrentSampleOutsideTheSamples) {
  CMDChannel c;
  fill(c, {1, 2, 3});
  c.currentSample = 50;
  // From -1 to -1 reads the one sample at the position. Position 50 is clamped to the last index,
  // 2, and position -9 to index 0, so a stale position cannot read outside the array.
  EXPECT_EQ(c.getCurrentV(-1, -1), 3.0);
  c.currentSample = -9;
  EXPECT_EQ(c.getCurrentV(-1, -1), 1.0);
}

TEST(MDChannel, SelectStatistics) {
  CMDChannel c;
  fill(c, {1, 2, 3});
  double mn = 0, mean = 0, mx = 0, rms = 0, sd = 0, plus = 0, ms = 0;
  // The squares 1 + 4 + 9 = 14 give the root of 14/3. The deviation divides by the count, not by
  // the count less one: 14/3 - 2 * 2 = 2/3. The last output is the mean plus twice the deviation.
  EXPECT_EQ(c.getSelectMinMeaMaxSdV(0, 2, &mn, &mean, &mx, &rms, &sd, &plus), 3);
  EXPECT_DOUBLE_EQ(mn, 1);
  EXPECT_DOUBLE_EQ(mean, 2);
  EXPECT_DOUBLE_EQ(mx, 3);
  EXPECT_DOUBLE_EQ(rms, std::sqrt(14.0 / 3.0));
  EXPECT_DOUBLE_EQ(sd, std::sqrt(2.0 / 3.0));
  EXPECT_DOUBLE_EQ(plus, 2 + 2 * std::sqrt(2.0 / 3.0));
  EXPECT_EQ(c.getSelectMinMeaMaxV(0, 2, &mn, &mean, &mx, &ms), 3);
  // The last output of this variant is the mean of the squares without the root, so it cannot
  // stand in for the rms above.
  EXPECT_DOUBLE_EQ(ms, 14.0 / 3.0);
  // Each output pointer may be null when the caller does not need that value; the count is still
  // returned.
  EXPECT_EQ(c.getSelectMinMeaMaxSdV(0, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 3);
}

TEST(MDChannel, StatisticsOfOneSample) {
  CMDChannel c;
  fill(c, {5, -3, 7});
  // The deviation starts at 1 so that the expected 0 has to be written by the call and cannot be
  // left over.
  double mn = 0, mean = 0, mx = 0, rms = 0, sd = 1, plus = 0, ms = 0;
  // to before from counts as the one sample at from.
  EXPECT_EQ(c.getSelectMinMeaMaxSdV(1, 0, &mn, &mean, &mx, &rms, &sd, &plus), 1);
  EXPECT_EQ(mn, -3);
  EXPECT_EQ(mean, -3);
  EXPECT_EQ(mx, -3);
  EXPECT_EQ(rms, 3);  // the root of the mean of squares is the absolute value
  EXPECT_EQ(sd, 0);
  EXPECT_EQ(plus, -3);
  EXPECT_EQ(c.getSelectMinMeaMaxV(1, 1, &mn, &mean, &mx, &ms), 1);
  EXPECT_EQ(ms, 9);
  CMDChannel empty;
  // An empty channel returns 0 even though index 0 was asked for, so a caller must check the count
  // before using the outputs.
  EXPECT_EQ(empty.getSelectMinMeaMaxSdV(0, 0, &mn, &mean, &mx, &rms, &sd, &plus), 0);
  EXPECT_EQ(empty.getSelectMinMeaMaxV(0, 0, &mn, &mean, &mx, &ms), 0);
}

TEST(MDChannel, TraceDataInfoText) {
  CMDChannel c;
  fill(c, {1, 2, 3, 4});
  // These fields are set by hand to values that do not match the samples 1 to 4. The text must
  // therefore print the stored fields and not compute new statistics; only the point count follows
  // from the fill.
  c.dataMin = -1.5;
  c.dataMean = 0.25;
  c.dataMax = 2;
  c.maxAbsValue = 2;
  EXPECT_EQ(c.traceDataInfo(),
            CString("Data points:4 (Min -1.500000000; Mean 0.250000000;  Max 2.000000000; MaxAbsValue 2.000000000 \n)"));
}

TEST(MDChannel, InitGeomHwMakesTheClassOfEachKind) {
  CMDChannel c;
  struct Case {
    int kind;
    std::function<bool(CGeomqv*)> isRightClass;
  };
  // Kinds 2 and 1 come again at the end, so the sequence also replaces an existing object by one
  // of a lower kind.
  const Case cases[] = {
      {1, [](CGeomqv* p) { return dynamic_cast<CMEGSensorqv*>(p) != nullptr; }},
      {2, [](CGeomqv* p) { return dynamic_cast<CEEGelectrodeqv*>(p) != nullptr; }},
      {3, [](CGeomqv* p) { return dynamic_cast<CStimTrigqv*>(p) != nullptr; }},
      {4, [](CGeomqv* p) { return dynamic_cast<CMisceSnsrqv*>(p) != nullptr; }},
      {2, [](CGeomqv* p) { return dynamic_cast<CEEGelectrodeqv*>(p) != nullptr; }},
      {1, [](CGeomqv* p) { return dynamic_cast<CMEGSensorqv*>(p) != nullptr; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    // Sets the type, name and balancing list afresh in each round, to show that _initGeomHw resets
    // them all. The channel owns the list, so the call has to release it and not just clear the
    // pointer.
    c.channelType = 302;
    c.channelTypeName = "EEG";
    c.balanceCount = 2;
    c.balanceList = new MEG_BalInfo[2];
    c.balanceKind = 3;
    EXPECT_EQ(c._initGeomHw(k.kind), 1);
    EXPECT_EQ(c.geomType, k.kind);
    ASSERT_NE(c.sensorObject, nullptr);
    EXPECT_TRUE(k.isRightClass(c.sensorObject));
    EXPECT_EQ(c.channelType, -1);
    EXPECT_EQ(c.channelTypeName, CString(""));
    EXPECT_EQ(c.balanceList, nullptr);
    EXPECT_EQ(c.balanceCount, 0);
    EXPECT_EQ(c.balanceKind, 0);
  }
  for (int other : {0, 5, 6, -1}) {
    SCOPED_TRACE(other);
    // Gives the channel an object first, so the next call has something to drop. A kind that this
    // method makes no object for still returns 1. Kind 5 is among them, although _replaceGeomHw(5)
    // makes an object.
    c._initGeomHw(1);
    EXPECT_EQ(c._initGeomHw(other), 1);
    EXPECT_EQ(c.geomType, 0);
    EXPECT_EQ(c.sensorObject, nullptr);
  }
}

TEST(MDChannel, ReplaceAndAttachKeepKindAndObjectTogether) {
  CMDChannel c;
  // A replaced object leaves the channel type alone, whereas _initGeomHw resets it to -1.
  c.channelType = 900;
  EXPECT_EQ(c._replaceGeomHw(5), 1);
  EXPECT_EQ(c.geomType, 5);
  EXPECT_NE(dynamic_cast<CSensorAcceleratorqv*>(c.sensorObject), nullptr);
  EXPECT_EQ(c.channelType, 900);  // the type is the caller's

  // An object of another class than the kind names is refused and released.
  EXPECT_EQ(c._attachGeomHw(1, new CEEGelectrodeqv), 0);
  EXPECT_EQ(c.geomType, 0);
  EXPECT_EQ(c.sensorObject, nullptr);

  // Once attached, the electrode belongs to the channel, so the test never deletes it.
  auto* electrode = new CEEGelectrodeqv;
  EXPECT_EQ(c._attachGeomHw(2, electrode), 1);
  EXPECT_EQ(c.sensorObject, electrode);
  EXPECT_EQ(c.geomType, 2);
  // Attaching the held object again must not release it first, or the channel would keep a
  // dangling pointer.
  EXPECT_EQ(c._attachGeomHw(2, electrode), 1);  // attaching what it holds keeps it
  EXPECT_EQ(c.sensorObject, electrode);
  EXPECT_EQ(c._attachGeomHw(1, electrode), 0);  // ... but not under another kind
  // The refusal has released the object the channel held, so `electrode` must not be used from
  // here on.
  EXPECT_EQ(c.sensorObject, nullptr);
  EXPECT_EQ(c.geomType, 0);
  // Attaching null succeeds but records kind 0, not the 3 passed in: a kind is kept only together
  // with an object.
  EXPECT_EQ(c._attachGeomHw(3, nullptr), 1);
  EXPECT_EQ(c.sensorObject, nullptr);
  EXPECT_EQ(c.geomType, 0);
  EXPECT_EQ(c._attachGeomHw(9, new CMisceSnsrqv), 0);
  EXPECT_EQ(c.geomType, 0);

  EXPECT_EQ(c._replaceGeomHw(4), 1);
  EXPECT_EQ(c._cleanGeomHw(), 1);
  EXPECT_EQ(c.sensorObject, nullptr);
  EXPECT_EQ(c.geomType, 0);
}

TEST(MDChannel, BalancingCountFollowsTheList) {
  CMDChannel c;
  // A count without a list is inconsistent. Asking for the count repairs the field itself to 0, so
  // later direct reads of balanceCount agree with the missing list.
  c.balanceCount = 4;
  EXPECT_EQ(c.getMegChnlNumBal(), 0);
  EXPECT_EQ(c.balanceCount, 0);
  c.balanceList = new MEG_BalInfo[3];
  c.balanceCount = 3;
  EXPECT_EQ(c.getMegChnlNumBal(), 3);
  EXPECT_EQ(c.getMegBalInf(), c.balanceList);
}

TEST(MDChannel, CleaningReleasesEveryOwnedBuffer) {
  CMDChannel c;
  fill(c, {1, 2});
  c.showShrink = new SHOW_SHRINK_DATAF;
  // The two arrays belong to the struct, which belongs to the channel, so cleaning has to release
  // all three.
  c.showShrink->binMax = new float[4];
  c.showShrink->binMin = new float[4];
  EXPECT_EQ(c._cleanShowShrinkData(), 1);
  EXPECT_EQ(c.showShrink, nullptr);
  // Cleaning again with nothing held still returns 1, so callers need not check first.
  EXPECT_EQ(c._cleanShowShrinkData(), 1);
  c.currentSample = 1;
  // The flag decides about the backup: false drops the samples and resets the position but keeps
  // the raw data, true drops the raw data as well.
  EXPECT_EQ(c._cleanTimeDataC(false), 1);
  EXPECT_EQ(c.samples, nullptr);
  EXPECT_EQ(c.currentSample, 0);
  EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2}));
  EXPECT_EQ(c._cleanTimeDataC(true), 1);
  EXPECT_EQ(c.getBkData(), nullptr);
  EXPECT_EQ(c.getBkDataSample(), 0);
  // The destructor releases the rest (checked by the sanitizer build).
  c.showShrink = new SHOW_SHRINK_DATAF;
  c._replaceGeomHw(3);
}

TEST(MDChannel, SpectraFrequencyDataAndResultsAreReleased) {
  // Filled objects of every kind, released by the clean operations and by the destructor; the
  // sanitizer build reports anything left behind.
  auto fillAll = [](CMDChannel& c) {
    // Each of the three slots gets an object with its own inner allocation, so deleting just the
    // outer pointers would show up as a leak.
    for (int k = 0; k < 3; ++k) {
      c.spectra[k] = new CSpctmChnlqv;
      ASSERT_EQ(c.spectra[k]->initSpctmSpace(2, 3, 1, 1, 1), 1);
      c.freqData[k] = new CFreqDataChnlqv;
      ASSERT_EQ(c.freqData[k]->checkInit(4), 1);
      c.waveResults[k] = new CChnlWaveAnalyzedResultqv;
      ASSERT_NE(c.waveResults[k]->getFrqAnalyData(1), nullptr);
    }
  };
  CMDChannel c;
  fillAll(c);
  EXPECT_EQ(c._cleanSpctmDataChnl(), 1);
  EXPECT_EQ(c._cleanFreqDataChnl(), 1);
  EXPECT_EQ(c._cleanWaveAnlzRsltChnl(), 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(c.spectra[k], nullptr);
    EXPECT_EQ(c.freqData[k], nullptr);
    EXPECT_EQ(c.waveResults[k], nullptr);
  }
  EXPECT_EQ(c._cleanSpctmDataChnl(), 1);

  // The object is of the derived class but is deleted through the base pointer, which needs a
  // virtual destructor in CMDChannel.
  CMDChannel* owner = new CMDChannel0SensorInfo;
  fillAll(*owner);
  // The event, the sensor object and both sample buffers are added so that one delete has to
  // release every kind of owned memory together.
  owner->workEvent = new CEvent;
  owner->_replaceGeomHw(1);
  fill(*owner, {1, 2, 3});
  delete owner;
}

}  // namespace
